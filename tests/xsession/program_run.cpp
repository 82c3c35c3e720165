#include "tests/xsession/program_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/files.h"
#include "tests/xsession/spawn.h"

namespace xs {

namespace {

ExitStatus FromWaitStatus(int raw)
{
    ExitStatus s;
    if (WIFEXITED(raw)) {
        s.exited = true;
        s.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        s.signal = WTERMSIG(raw);
    }
    return s;
}

std::string Tail(const std::string& text, size_t most)
{
    return text.size() <= most ? text : "..." + text.substr(text.size() - most);
}

} // namespace

std::string ExitStatus::Describe() const
{
    std::string text = exited ? "exited with " + std::to_string(code)
                       : signal ? "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")"
                                : "did not end";
    if (timedOut)
        text = "was still running at the time limit; " + text;
    return text;
}

ProgramRun::ProgramRun(const ProgramOptions& options)
    : stdoutPath(options.logPrefix + ".stdout"), stderrPath(options.logPrefix + ".stderr")
{
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || err < 0) {
        problem = "cannot write the output files " + stdoutPath + ": " + std::strerror(errno);
    } else {
        SpawnRequest request;
        request.program = options.program;
        request.arguments = options.arguments;
        request.environment = options.environment;
        request.workingDirectory = options.workingDirectory;
        request.stdoutFd = out;
        request.stderrFd = err;
        request.deathSignal = SIGKILL;
        const Spawned spawned = Spawn(request);
        pid = spawned.pid;
        problem = spawned.problem;
        started = pid > 0;
    }
    if (out >= 0)
        close(out);
    if (err >= 0)
        close(err);
}

ProgramRun::ProgramRun(ProgramRun&& other) noexcept
    : pid(other.pid), started(other.started), status(other.status), problem(std::move(other.problem)),
      stdoutPath(std::move(other.stdoutPath)), stderrPath(std::move(other.stderrPath))
{
    other.pid = -1;
    other.started = false;
}

ProgramRun::~ProgramRun()
{
    if (started && !status)
        Kill();
}

std::optional<ExitStatus> ProgramRun::Poll()
{
    if (!started || status)
        return status;
    int raw;
    pid_t got;
    do
        got = waitpid(pid, &raw, WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got == pid) {
        status = FromWaitStatus(raw);
        // Whatever it started and left behind goes with it.
        kill(-pid, SIGKILL);
    }
    return status;
}

std::optional<ExitStatus> ProgramRun::WaitForExit(std::chrono::milliseconds timeout)
{
    WaitUntil([&] { return Poll().has_value() || !started; }, timeout);
    return status;
}

ExitStatus ProgramRun::Finish(std::chrono::milliseconds timeout)
{
    if (WaitForExit(timeout))
        return *status;
    if (!started)
        return {};
    ExitStatus killed = Kill();
    killed.timedOut = true;
    status = killed;
    return killed;
}

ExitStatus ProgramRun::Kill()
{
    if (!started)
        return {};
    if (!status) {
        kill(-pid, SIGKILL);
        int raw;
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        status = FromWaitStatus(raw);
    }
    return *status;
}

std::string ProgramRun::Stdout() const
{
    return ReadWholeFile(stdoutPath);
}

std::string ProgramRun::Stderr() const
{
    return ReadWholeFile(stderrPath);
}

testing::AssertionResult ProgramRun::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout)
{
    if (!started)
        return testing::AssertionFailure() << "the program did not start: " << problem;
    bool ended = false;
    const bool seen = WaitUntil(
        [&] {
            // Read the output after asking about the end, so that all it
            // printed before ending is looked at once more.
            ended = Poll().has_value();
            return Stdout().find(text) != std::string::npos || ended;
        },
        timeout);
    if (seen && Stdout().find(text) != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no \"" << text << "\" in its output "
                                       << (ended ? "before it " + status->Describe() : "within " + std::to_string(timeout.count()) + " ms")
                                       << "; standard output:\n"
                                       << Tail(Stdout(), 2000) << "\nstandard error:\n"
                                       << Tail(Stderr(), 2000);
}

std::vector<std::string> SessionEnvironment(const std::string& display, const std::string& home,
                                            const std::vector<std::string>& extra)
{
    std::vector<std::string> env = {
        "DISPLAY=" + display,
        "QT_QPA_PLATFORM=xcb",
        "HOME=" + home,
        "XDG_RUNTIME_DIR=" + home,
        "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_DATA_HOME=" + home + "/.local/share",
        "LANG=C.UTF-8",
        // Without a session bus the accessibility bridge only complains.
        "NO_AT_BRIDGE=1",
    };
    // Qt refuses a runtime folder that others may enter.
    chmod(home.c_str(), 0700);
    for (const char* name : {"PATH", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    for (const std::string& entry : extra) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
        env.push_back(entry);
    }
    return env;
}

} // namespace xs
