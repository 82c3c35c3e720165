#pragma once

#include <string>
#include <sys/types.h>

namespace xs {

// A virtual X server of the test's own: Xvfb on a display number that the
// server picks itself (-displayfd, so tests running side by side never
// collide), one screen of 1280 x 1024 at 24 bits, a black root window, no
// TCP, no reset when the last client leaves. Local clients are let in by the
// server's default access rules, so no authority file is needed. The
// constructor returns once the server accepts connections; the destructor
// ends it and reaps it.
//
// Bare Xvfb runs no window manager: top-level windows are children of the
// root, placed and sized exactly as their programs ask, and nothing sends
// the messages a manager would (see XClient for those).
class XServer {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return pid > 0 && problem.empty(); }
    // Xvfb is not installed: the one reason for a test to skip rather than fail.
    bool NotInstalled() const { return notInstalled; }
    // Why the server is not running, with what it printed.
    const std::string& Problem() const { return problem; }
    // The DISPLAY value for clients, ":N".
    const std::string& Display() const { return display; }
    // True while the server process has not ended.
    bool Alive();
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int logFd = -1;
    bool notInstalled = false;
    std::string problem;
    std::string display;

    void Start();
    std::string Log() const;
    void Stop();
};

} // namespace xs
