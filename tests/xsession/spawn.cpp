/*
 * Starts a program in a forked child and tells the caller whether the exec itself worked.
 * Everything that allocates is done before the fork; the child then only makes system calls on
 * what is ready. A pipe links the two sides: the child writes an error number and the name of the
 * failed step, or the exec closes the pipe without a word. Spawn returns only after one or the
 * other, so a returned pid is past its setup.
 */
#include "tests/xsession/spawn.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xs {

namespace {

// The array points into the given strings, which must stay alive and unchanged until the exec. The
// closing null is required by exec; an empty list gives just that null.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// After fork only async-signal-safe calls: report a failure through the pipe
// and leave.
[[noreturn]] void ChildFails(int reportFd, const char* step)
{
    // Saved first, because a later call may overwrite errno. The message is the raw int followed
    // by the text without a terminator, which the reader in Spawn adds.
    const int error = errno;
    const size_t length = std::strlen(step);
    (void)!write(reportFd, &error, sizeof error);
    (void)!write(reportFd, step, length);
    // Unlike exit, this runs no exit handlers and flushes no stdio buffers copied from the parent.
    _exit(127);
}

} // namespace

std::string FindInPath(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : "";
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The test is <= so that an empty last entry counts: "/bin:" has length 5, and start = 5 still
    // yields one empty folder, read as ".". After the last entry start is size + 1 and the loop
    // ends.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

Spawned Spawn(const SpawnRequest& request)
{
    const std::string program = FindInPath(request.program);
    if (program.empty())
        return {-1, "cannot run '" + request.program + "': not found"};

    std::vector<std::string> argv {program};
    argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
    // No environment and an empty one differ: the first inherits this process's through execv
    // below, the second runs the program with no variables at all.
    std::vector<std::string> envp = request.environment.value_or(std::vector<std::string> {});
    std::vector<char*> argPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(envp);

    // The report pipe closes on a successful exec, so an empty read means
    // the program runs.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return {-1, std::string("pipe: ") + std::strerror(errno)};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return {-1, std::string("fork: ") + std::strerror(error)};
    }
    if (pid == 0) {
        // Done before the exec, so the group already exists when Spawn returns a pid and the
        // caller can signal it as a whole.
        setpgid(0, 0);
        // The death signal covers only a parent that ends after prctl. Comparing the parent's pid
        // with the one noted before the fork catches one that ended earlier.
        if (request.deathSignal && (prctl(PR_SET_PDEATHSIG, request.deathSignal) != 0 || getppid() != parent))
            ChildFails(report[1], "the test ended before the program started");
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull < 0)
            ChildFails(report[1], "open /dev/null");
        if (dup2(devNull, 0) < 0 || dup2(request.stdoutFd >= 0 ? request.stdoutFd : devNull, 1) < 0 ||
            dup2(request.stderrFd >= 0 ? request.stderrFd : devNull, 2) < 0)
            ChildFails(report[1], "dup2");
        if (request.keepFd >= 0) {
            const int flags = fcntl(request.keepFd, F_GETFD);
            if (flags < 0 || fcntl(request.keepFd, F_SETFD, flags & ~FD_CLOEXEC) != 0)
                ChildFails(report[1], "fcntl");
        }
        if (!request.workingDirectory.empty() && chdir(request.workingDirectory.c_str()) != 0)
            ChildFails(report[1], "chdir");
        // A test runner may ignore or block signals; the program should not inherit that.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Exec resets caught signals to their default but leaves ignored ones ignored.
        signal(SIGPIPE, SIG_DFL);
        if (request.environment)
            execve(argPointers[0], argPointers.data(), envPointers.data());
        else
            execv(argPointers[0], argPointers.data());
        ChildFails(report[1], "exec");
    }
    // While the parent held its own write end open, the read below would never see the end of the
    // pipe.
    close(report[1]);
    int error = 0;
    char step[128] = "";
    ssize_t got;
    do
        got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    if (got > 0) {
        const ssize_t length = read(report[0], step, sizeof step - 1);
        step[length > 0 ? length : 0] = '\0';
    }
    close(report[0]);
    if (got <= 0)
        return {pid, ""};
    int status;
    // Collects the child that left through ChildFails, so it does not remain as a zombie.
    waitpid(pid, &status, 0);
    return {-1, "cannot run '" + program + "': " + step + ": " + std::strerror(error)};
}

} // namespace xs
