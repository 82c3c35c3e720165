#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "tests/xsession/wait.h"

namespace xs {

// How a program ended.
struct ExitStatus {
    bool exited = false; // by exit(): `code` holds its status
    int code = -1;
    int signal = 0;      // killed by this signal
    bool timedOut = false; // it was still running at the limit and was killed

    bool ExitedWith(int expected) const { return exited && code == expected; }
    // "exited with 0", "killed by signal 11 (Segmentation fault)", ...
    std::string Describe() const;
};

// One run of a program under test. Its standard output and error go to
// `<logPrefix>.stdout` and `<logPrefix>.stderr`, to be read while it runs and
// after; standard input is /dev/null. The environment is exactly the one
// given (see SessionEnvironment). The run is killed, with everything it
// started, when the object goes while it is still running, and also when the
// test process itself ends.
struct ProgramOptions {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment; // NAME=value, complete
    std::string workingDirectory;         // "": the test's own
    std::string logPrefix;                // required
};

class ProgramRun {
public:
    explicit ProgramRun(const ProgramOptions& options);
    ~ProgramRun();
    ProgramRun(ProgramRun&& other) noexcept;
    ProgramRun& operator=(ProgramRun&&) = delete;
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // False when the program could not be started; Problem() says why.
    bool Started() const { return started; }
    const std::string& Problem() const { return problem; }
    pid_t Pid() const { return pid; }

    // The status once it has ended, nothing while it runs (never waits).
    std::optional<ExitStatus> Poll();
    // Waits up to `timeout` for the end; nothing when it still runs (it is
    // left running).
    std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds timeout = kPatience);
    // Waits up to `timeout`, then kills it: always a status.
    ExitStatus Finish(std::chrono::milliseconds timeout = kPatience);
    // Kills it (and what it started) now, and reaps it.
    ExitStatus Kill();

    std::string Stdout() const;
    std::string Stderr() const;
    const std::string& StdoutPath() const { return stdoutPath; }
    const std::string& StderrPath() const { return stderrPath; }

    // Waits until its standard output holds `text`; the failure shows what
    // it printed, and whether it ended meanwhile.
    testing::AssertionResult WaitForOutput(std::string_view text, std::chrono::milliseconds timeout = kPatience);

private:
    pid_t pid = -1;
    bool started = false;
    std::optional<ExitStatus> status;
    std::string problem;
    std::string stdoutPath, stderrPath;
};

// The environment a desktop session would give a program on `display`: the
// X server, Qt's X platform, a home and runtime folder of the test's own
// (`home`, which must exist; it is made private, mode 0700, as Qt wants a
// runtime folder), a plain UTF-8 locale with no locale overrides,
// no accessibility bus, and this process's PATH, LD_LIBRARY_PATH and
// sanitizer options. `extra` entries (NAME=value) are added last and replace
// an entry of the same name.
std::vector<std::string> SessionEnvironment(const std::string& display, const std::string& home,
                                            const std::vector<std::string>& extra = {});

} // namespace xs
