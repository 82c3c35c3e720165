/*
 * Checks the probes that decide whether a Wayland compositor or an X server can really be reached.
 * The tests open their own listening sockets, local ones and one on TCP loopback, and expect a
 * display to count only while something listens on it. Parsing of X display names is tested first
 * and without sockets, then each kind of server, and at last the choice made from a whole set of
 * display settings. Sockets left by a closed listener stand for servers that are gone.
 */
#include "platform/display_probe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstddef>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

// A listening socket that never accepts: a connection to it is queued, which
// is all a probe needs to see.
class Listener {
public:
    Listener() = default;
    // The object owns its descriptor; a copy would close the same one a second time.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener() { Close(); }

    // A local socket at `path`, or in the abstract namespace under `path`.
    bool ListenUnix(const std::string& path, bool abstract)
    {
        // The zeroes matter in both modes: they supply the leading zero byte that marks an
        // abstract name, and the terminator after a file path.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;
        // Keeps a byte free for the terminator of a path; an abstract name gives up one byte more
        // for its leading zero.
        if (path.size() + offset >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        // An abstract name is exactly as many bytes as the length says, so trailing zeroes must
        // not be counted, while a file path includes its terminator. For the 19 characters of
        // /tmp/.X11-unix/X900 both come to the offset plus 20, as 1 + 19 or as 19 + 1.
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        return Listen(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
    }

    bool ListenTcp(int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        // Bound to loopback only, so the test port is not open to other machines.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return Listen(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }

    // Stops listening; a local socket's file stays behind, as after a crash.
    void Close()
    {
        if (fd >= 0)
            close(fd);
        // Makes a second call harmless, such as the destructor's after an explicit Close.
        fd = -1;
    }

private:
    bool Listen(int family, const sockaddr* address, socklen_t length)
    {
        // Overwrites the descriptor, so a listener that is already open has to be closed first. A
        // failed attempt closes its socket below, which lets the callers try one number after
        // another with the same object.
        fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && bind(fd, address, length) == 0 && listen(fd, 4) == 0)
            return true;
        Close();
        return false;
    }

    int fd = -1;
};

// An X display number of this machine with no server, whose abstract
// socket the listener now holds; -1 when none of a high range is free.
int ListenAsLocalXServer(Listener& listener)
{
    for (int number = 900; number < 1000; ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        // A socket file would mean a real or stale server with this number, so such numbers are
        // skipped. Binding fails when the abstract name is in use, and the search goes on.
        if (access(path.c_str(), F_OK) != 0 && listener.ListenUnix(path, true))
            return number;
    }
    return -1;
}

// The same for an X display reached by TCP on the loopback address.
int ListenAsTcpXServer(Listener& listener)
{
    // Display n is reached on TCP port 6000 + n, so this tries ports 6150 to 6249 and takes the
    // first it can bind.
    for (int number = 150; number < 250; ++number)
        if (listener.ListenTcp(6000 + number))
            return number;
    return -1;
}

TEST(DisplayProbe, DisplayValuesAreTakenApart)
{
    // The host comes back without brackets, and unix counts as no host. A screen number after the
    // dot must be well formed but is not reported. The highest display is 59535, since 6000 +
    // 59535 = 65535 is the last TCP port. Host and number of the malformed rows are not compared.
    const struct {
        const char* display;
        bool wellFormed;
        const char* host;
        int number;
    } cases[] = {
        {":0", true, "", 0},
        {":77", true, "", 77},
        {":1.0", true, "", 1},
        {"unix:3.2", true, "", 3},
        {"localhost:10.0", true, "localhost", 10},
        {"192.168.1.5:2", true, "192.168.1.5", 2},
        {"[::1]:4", true, "::1", 4},
        {"::1:4", true, "::1", 4},
        {":59535", true, "", 59535},
        {"", false, "", 0},
        {"0", false, "", 0},
        {":", false, "", 0},
        {"localhost", false, "", 0},
        {"localhost:", false, "", 0},
        {":x", false, "", 0},
        {":-1", false, "", 0},
        {":1x", false, "", 0},
        {":1.", false, "", 0},
        {":1.x", false, "", 0},
        {":1.0.0", false, "", 0},
        {":1 ", false, "", 0},
        {":59536", false, "", 0}, // no TCP port for it
        {":99999999999999999999", false, "", 0},
        {"host::0", false, "", 0}, // DECnet
        {"tcp/host:0", false, "", 0},
        {"/private/tmp/launch/org.server:0", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        const std::optional<XDisplayName> name = ParseXDisplay(c.display);
        // Has to stop the test on a mismatch, since the values below can only be read from a
        // parsed name.
        ASSERT_EQ(name.has_value(), c.wellFormed);
        if (name) {
            EXPECT_EQ(name->host, c.host);
            EXPECT_EQ(name->number, c.number);
        }
    }
}

// Gives each test a folder with three entries: a socket that listens for the whole test, one whose
// listener is gone, and a plain file.
class DisplayProbeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(compositor.ListenUnix(dir.Path("wayland-9"), false));
        // Closes at the end of SetUp but leaves its socket file, so the name exists and a
        // connection to it is refused.
        Listener stale;
        ASSERT_TRUE(stale.ListenUnix(dir.Path("wayland-stale"), false));
        WriteWholeFile(dir.Path("wayland-file"), "not a socket");
    }

    // Declared before the compositor and so destroyed after it: the socket is closed before the
    // folder object goes.
    TempDir dir;
    Listener compositor;
};

TEST_F(DisplayProbeTest, WaylandSocketMustAnswer)
{
    const std::string absolute = dir.Path("wayland-9");
    // An absolute name is used as it is, so the runtime folder may then be empty or wrong; a
    // relative name needs the right folder. The 200 characters do not fit into a socket address
    // and must give false, not a shortened path.
    const struct {
        const char* what;
        std::string name;
        std::string runtimeDir;
        bool reachable;
    } cases[] = {
        {"listening socket in the runtime folder", "wayland-9", dir.path(), true},
        {"listening socket by absolute path", absolute, "", true},
        {"absolute path wins over the runtime folder", absolute, "/nonexistent", true},
        {"no such socket", "wayland-0", dir.path(), false},
        {"socket left behind by a server that is gone", "wayland-stale", dir.path(), false},
        {"a plain file", "wayland-file", dir.path(), false},
        {"the runtime folder itself", "", dir.path(), false},
        {"no runtime folder", "wayland-9", "", false},
        {"runtime folder elsewhere", "wayland-9", "/nonexistent", false},
        {"path too long for a socket", std::string(200, 'w'), dir.path(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WaylandReachable(c.name, c.runtimeDir), c.reachable);
    }
}

TEST_F(DisplayProbeTest, XServerMustAnswer)
{
    Listener local, tcp;
    const int localNumber = ListenAsLocalXServer(local);
    const int tcpNumber = ListenAsTcpXServer(tcp);
    ASSERT_GE(localNumber, 0);
    ASSERT_GE(tcpNumber, 0);
    const std::string n = std::to_string(localNumber), t = std::to_string(tcpNumber);

    const struct {
        std::string display;
        bool reachable;
    } cases[] = {
        {":" + n, true},
        {":" + n + ".0", true},
        {"unix:" + n, true},
        {"127.0.0.1:" + t, true},
        {"127.0.0.1:" + t + ".1", true},
        {":77", false}, // nothing there
        {"127.0.0.1:" + n, false},
        {"", false},
        {":", false},
        {"garbage", false},
        {":" + n + "x", false},
        {"host::" + n, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(XServerReachable(c.display), c.reachable);
    }

    // Once the servers are gone their displays no longer answer.
    local.Close();
    tcp.Close();
    EXPECT_FALSE(XServerReachable(":" + n));
    EXPECT_FALSE(XServerReachable("127.0.0.1:" + t));
}

TEST_F(DisplayProbeTest, QtIsChosenOnlyWhenItsDisplayAnswers)
{
    Listener xServer;
    const int xNumber = ListenAsLocalXServer(xServer);
    ASSERT_GE(xNumber, 0);
    const std::string x = ":" + std::to_string(xNumber);
    const std::string runtime = dir.path();

    // The settings are X display, Wayland display, runtime folder and platform. With no platform
    // named, either display answering is enough; a named one needs its own display. Lists are
    // tried in order: with a live X server, xcb;offscreen gives true, but offscreen;xcb gives
    // false because offscreen is met first. A platform such as vnc is accepted without a probe.
    const struct {
        const char* what;
        DisplaySettings settings;
        bool reachable;
    } cases[] = {
        {"no display at all", {"", "", runtime, ""}, false},
        {"runtime folder alone", {"", "", runtime, "wayland"}, false},
        {"stale X display", {":77", "", runtime, ""}, false},
        {"stale X display, xcb asked for", {":77", "", runtime, "xcb"}, false},
        {"malformed X display", {"nonsense", "", runtime, ""}, false},
        {"X server", {x, "", runtime, ""}, true},
        {"X server, xcb asked for", {x, "", runtime, "xcb"}, true},
        {"X server, but offscreen", {x, "", runtime, "offscreen"}, false},
        {"X server, but minimal", {x, "", runtime, "minimal"}, false},
        {"X server and compositor, Wayland asked for", {x, "wayland-9", runtime, "wayland"}, true},
        {"X server, Wayland asked for and missing", {x, "wayland-0", runtime, "wayland"}, false},
        {"compositor", {"", "wayland-9", runtime, ""}, true},
        {"compositor and a stale X display", {":77", "wayland-9", runtime, ""}, true},
        {"compositor, but xcb asked for", {":77", "wayland-9", runtime, "xcb"}, false},
        {"compositor, platform with options", {"", "wayland-9", runtime, "wayland-egl:x=1"}, true},
        {"stale compositor", {"", "wayland-stale", runtime, ""}, false},
        {"compositor without its runtime folder", {"", "wayland-9", "", ""}, false},
        {"list: xcb fails, wayland answers", {":77", "wayland-9", runtime, "xcb;wayland"}, true},
        {"list: both fail", {":77", "wayland-0", runtime, "xcb;wayland"}, false},
        {"list: offscreen before a display", {x, "", runtime, "offscreen;xcb"}, false},
        {"list: a display before offscreen", {x, "", runtime, "xcb;offscreen"}, true},
        {"another platform, the user's choice", {":77", "", runtime, "vnc"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DisplayReachable(c.settings), c.reachable);
    }
}

} // namespace
