#pragma once

// The end-to-end benches run the program, and parts of themselves, as
// processes of their own, so that each run's peak memory is its own.

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ChildRun {
    double seconds = 0; // from the start of the process to its end
    long peakKiB = 0;   // its largest resident set
    int exitCode = -1;  // -1 when it did not exit by itself or could not be run
    std::string output; // its standard output, when collected
};

enum class ChildOutput {
    Shown,     // the child's standard output and error are this program's
    Collected, // its standard output is collected, its standard error dropped
};

// Runs args[0] with the arguments args and waits for it.
inline ChildRun RunChild(const std::vector<std::string>& args, ChildOutput output)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const bool collect = output == ChildOutput::Collected;
    int out[2] = {-1, -1};
    if (collect && pipe(out) != 0)
        return {};

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (collect) {
            // What the libraries print (the TIFF decoder reports odd tags)
            // stays out of the bench's table.
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
                dup2(quiet, STDERR_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    ChildRun run;
    if (collect) {
        close(out[1]);
        char buffer[256];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            run.output.append(buffer, size_t(n));
        close(out[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
