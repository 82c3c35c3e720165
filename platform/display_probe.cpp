#include "platform/display_probe.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long a TCP display may take to answer, over all of its addresses.
constexpr auto kTcpPatience = std::chrono::milliseconds(1000);

// X display numbers beyond this have no TCP port.
constexpr int kHighestDisplay = 65535 - 6000;

// Connects a fresh non-blocking socket to `address`, waiting until
// `deadline` for a connection in progress, and closes it again. A local
// server whose queue of waiting connections is full is there all the same.
bool Connects(int family, const sockaddr* address, socklen_t length, Clock::time_point deadline)
{
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool connected = false;
    if (connect(fd, address, length) == 0) {
        connected = true;
    } else if (errno == EAGAIN && family == AF_UNIX) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        pollfd wait {fd, POLLOUT, 0};
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            const int ready = poll(&wait, 1, left.count() > 0 ? int(left.count()) : 0);
            if (ready < 0 && errno == EINTR)
                continue;
            int error = 0;
            socklen_t size = sizeof error;
            connected = ready == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
            break;
        }
    }
    close(fd);
    return connected;
}

// A local socket by name; `abstract` puts it in Linux's abstract namespace,
// where the name is the bytes after a leading NUL and has no terminator.
bool UnixSocketConnects(std::string_view path, bool abstract)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    const size_t room = sizeof address.sun_path - offset - (abstract ? 0 : 1);
    if (path.empty() || path.size() > room)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, Clock::now());
}

bool TcpConnects(const std::string& host, int port)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    const Clock::time_point deadline = Clock::now() + kTcpPatience;
    bool connected = false;
    for (const addrinfo* a = found; a && !connected && Clock::now() < deadline; a = a->ai_next)
        connected = Connects(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
    freeaddrinfo(found);
    return connected;
}

// A run of decimal digits at the front of `text`, taken off it; -1 when
// there is none or it passes `highest`.
int TakeNumber(std::string_view& text, int highest)
{
    size_t digits = 0;
    long value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        if (value > highest)
            return -1;
        ++digits;
    }
    if (digits == 0)
        return -1;
    text.remove_prefix(digits);
    return int(value);
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::optional<XDisplayName> ParseXDisplay(std::string_view display)
{
    const size_t colon = display.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view host = display.substr(0, colon);
    std::string_view rest = display.substr(colon + 1);
    // "host::N" is DECnet, which nothing here speaks.
    if (!host.empty() && host.back() == ':')
        return std::nullopt;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.find_first_of("[]/ ") != std::string_view::npos)
        return std::nullopt;

    XDisplayName name;
    name.number = TakeNumber(rest, kHighestDisplay);
    if (name.number < 0)
        return std::nullopt;
    if (!rest.empty()) {
        if (rest.front() != '.')
            return std::nullopt;
        rest.remove_prefix(1);
        if (TakeNumber(rest, 65535) < 0 || !rest.empty())
            return std::nullopt;
    }
    if (host != "unix")
        name.host = host;
    return name;
}

bool XServerReachable(std::string_view display)
{
    const std::optional<XDisplayName> name = ParseXDisplay(display);
    if (!name)
        return false;
    if (!name->host.empty())
        return TcpConnects(name->host, 6000 + name->number);
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(name->number);
    return UnixSocketConnects(socketPath, true) || UnixSocketConnects(socketPath, false);
}

bool WaylandReachable(std::string_view waylandDisplay, std::string_view runtimeDir)
{
    if (waylandDisplay.empty())
        return false;
    if (waylandDisplay.front() == '/')
        return UnixSocketConnects(waylandDisplay, false);
    if (runtimeDir.empty())
        return false;
    std::string socketPath(runtimeDir);
    socketPath += '/';
    socketPath += waylandDisplay;
    return UnixSocketConnects(socketPath, false);
}

DisplaySettings DisplaySettingsFromEnvironment()
{
    return {Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"), Environment("XDG_RUNTIME_DIR"),
            Environment("QT_QPA_PLATFORM")};
}

bool DisplayReachable(const DisplaySettings& settings)
{
    if (settings.display.empty() && settings.waylandDisplay.empty())
        return false;
    const auto x = [&] { return !settings.display.empty() && XServerReachable(settings.display); };
    const auto wayland = [&] { return WaylandReachable(settings.waylandDisplay, settings.runtimeDir); };
    if (settings.qtPlatform.empty())
        return x() || wayland();

    // Qt tries each platform of the list in turn and keeps the first that
    // starts; options follow a platform's name after a colon.
    std::string_view list = settings.qtPlatform;
    while (!list.empty()) {
        const size_t end = list.find(';');
        std::string_view platform = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        platform = platform.substr(0, platform.find(':'));
        if (platform.empty())
            continue;
        if (DrawsNowhere(platform))
            return false;
        if (platform == "xcb") {
            if (x())
                return true;
        } else if (platform.starts_with("wayland")) {
            if (wayland())
                return true;
        } else {
            return true;
        }
    }
    return false;
}

bool HasDisplay()
{
    return DisplayReachable(DisplaySettingsFromEnvironment());
}

bool DrawsNowhere(std::string_view platformName)
{
    return platformName == "offscreen" || platformName == "minimal";
}

bool HeadlessPlatformChosen()
{
    const std::string list = Environment("QT_QPA_PLATFORM");
    return list.starts_with("offscreen") || list.starts_with("minimal");
}
