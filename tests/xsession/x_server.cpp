/*
 * Starts a private Xvfb as a child process, learns its display number through a pipe and ends it
 * again. Start() notes a failure in problem and returns at once; the constructor then calls
 * Stop(), which cleans up whatever had been reached. A pid or logFd of -1 means that nothing is
 * held, so Stop() may run a second time from the destructor.
 */
#include "tests/xsession/x_server.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/xsession/spawn.h"
#include "tests/xsession/wait.h"

namespace xs {

namespace {

// Xvfb compiles its keymap with xkbcomp at start, which takes a while on a
// busy machine.
constexpr std::chrono::milliseconds kStartLimit {30000};

} // namespace

XServer::XServer()
{
    Start();
    if (!problem.empty())
        Stop();
}

XServer::~XServer()
{
    Stop();
}

void XServer::Start()
{
    const std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty()) {
        notInstalled = true;
        problem = "Xvfb is not installed (Debian package xvfb), so no X server can start here";
        return;
    }
    // What the server prints (xkbcomp's warnings can be many) goes to an
    // unnamed file, read back only when something fails.
    char logName[] = "/tmp/tessvale-xvfb-XXXXXX";
    logFd = mkstemp(logName);
    if (logFd < 0) {
        problem = std::string("cannot make a log file for Xvfb: ") + std::strerror(errno);
        return;
    }
    unlink(logName);
    fcntl(logFd, F_SETFD, FD_CLOEXEC);

    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        problem = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    SpawnRequest request;
    request.program = xvfb;
    request.arguments = {"-displayfd", std::to_string(ready[1]), "-screen", "0",
                      std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24",
                      "-nolisten", "tcp", "-noreset", "-br"};
    request.stdoutFd = logFd;
    request.stderrFd = logFd;
    request.keepFd = ready[1];
    request.deathSignal = SIGTERM;
    const Spawned spawned = Spawn(request);
    // The parent's copy of the write end has to go, or read() below would see no end of file when
    // Xvfb dies during its start.
    close(ready[1]);
    if (spawned.pid < 0) {
        close(ready[0]);
        problem = spawned.problem;
        return;
    }
    pid = spawned.pid;

    // The server writes its display number and a newline once it accepts
    // connections; an end of file first means it gave up.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (number.empty() || number.back() != '\n') {
        // Worked out anew on each pass, so that interrupted polls and partial reads cannot stretch
        // the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            problem = "Xvfb did not get ready within " + std::to_string(kStartLimit.count()) + " ms";
            break;
        }
        pollfd p {ready[0], POLLIN, 0};
        const int polled = poll(&p, 1, int(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        // A poll that timed out goes round again, and the deadline check above writes the message.
        if (polled <= 0)
            continue;
        char buffer[32];
        const ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            problem = "Xvfb stopped before it was ready";
            break;
        }
        // The number may come in pieces, such as "1" and then "07\n"; only the newline completes
        // it.
        number.append(buffer, size_t(got));
    }
    close(ready[0]);
    if (!problem.empty()) {
        problem += "; it printed:\n" + Log();
        return;
    }
    number.pop_back();
    // "107\n" has lost its newline by now and becomes ":107".
    display = ":" + number;

    ::Display* client = XOpenDisplay(display.c_str());
    if (!client) {
        problem = "Xvfb runs on " + display + " but refuses connections; it printed:\n" + Log();
        return;
    }
    XCloseDisplay(client);
}

std::string XServer::Log() const
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    off_t offset = 0;
    // The server writes through the same open file, so its offset is shared. pread keeps an offset
    // of its own and leaves the server's alone.
    while (logFd >= 0 && (got = pread(logFd, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, size_t(got));
        offset += got;
    }
    return text;
}

bool XServer::Alive()
{
    if (pid <= 0)
        return false;
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        // The child is reaped now and its number may be given to another process, so Stop() must
        // not signal it.
        pid = -1;
        return false;
    }
    return true;
}

void XServer::Stop()
{
    if (pid > 0) {
        // SIGTERM lets the server remove its lock file and socket.
        kill(pid, SIGTERM);
        int status;
        const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::milliseconds(5000));
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        pid = -1;
    }
    if (logFd >= 0)
        close(logFd);
    logFd = -1;
}

} // namespace xs
