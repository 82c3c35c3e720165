/*
 * Checks how five filter parameters travel between memory and a small text file: parsing,
 * clamping, formatting, replacing the file on disk and choosing its directory. Most tests run a
 * table of rows, each writing content into a temporary directory, reading it over default
 * parameters and comparing the result exactly. Files that could block or exhaust a reader are read
 * in a forked child, which reports back only through its exit code. The directory tests change the
 * current directory of the whole process, so their fixture must restore it before the temporary
 * directory goes away.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/path_join.h"
#include "tests/support/comma_locale.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

// The initial values are the filter's defaults, so an empty initializer in a table means that
// nothing changed. The brace lists below depend on this member order: radius, intensity, edge,
// control, iterations.
struct Expected {
    float radius = 2.0f, intensity = 2.0f, edge = 0.8f, control = 0.8f;
    int32_t iterations = 1;
};

// Compares floats without a tolerance, so a limit such as 0.1f has to come back as exactly that
// float.
void ExpectParams(const FilterParams& p, const Expected& e)
{
    EXPECT_EQ(p.radius, e.radius);
    EXPECT_EQ(p.intensity, e.intensity);
    EXPECT_EQ(p.edge, e.edge);
    EXPECT_EQ(p.control, e.control);
    EXPECT_EQ(p.iterations, e.iterations);
    EXPECT_EQ(p.scale, 1.0f); // never read
}

Expected Radius(float r)
{
    Expected e;
    e.radius = r;
    return e;
}

// GoogleTest builds a new fixture for each test, so tests do not share a directory, but the rows
// of one table do.
class SettingsFileTest : public testing::Test {
protected:
    std::string SettingsPath() const { return dir.Path(kSettingsFileName); }

    // The parameters after reading `content` into the defaults.
    FilterParams ReadFrom(const std::string& content)
    {
        WriteWholeFile(SettingsPath(), content);
        // Starts from the defaults on each call, so an ignored line shows up as a default value
        // and no row inherits from the one before it.
        FilterParams params;
        ReadSettingsFile(SettingsPath(), params);
        return params;
    }

    TempDir dir;
};

TEST_F(SettingsFileTest, LinesToParameters)
{
    Expected both, order, nonNumbers, returns, bigFromFile, lastLine, notFit;
    both.radius = 15.0f, both.intensity = 50.0f;
    order.radius = 5.0f, order.iterations = 4;
    // Text that is no number reads as 0 and is then clamped: radius to 0.1, intensity to 0.001 and
    // iterations to 1, while edge and control may stay 0.
    nonNumbers = {0.1f, 0.001f, 0.0f, 0.0f, 1};
    returns.radius = 3.5f, returns.iterations = 4;
    lastLine.edge = 0.5f, lastLine.control = 0.25f;
    Expected iter3, iter5;
    iter3.iterations = 3;
    iter5.iterations = 5;
    Expected edge0, control1, intensityLow, intensityHigh;
    edge0.edge = 0.0f;
    control1.control = 1.0f;
    intensityLow.intensity = 0.001f;
    intensityHigh.intensity = 100.0f;
    // The lower limit for iterations equals the default of 1, so iter1 needs no assignment.
    Expected iter1, iter20;
    iter20.iterations = 20;
    Expected nul;
    nul.radius = 3.5f, nul.edge = 0.5f;

    // Clamping and ignoring are different outcomes here. 3e38 still fits a float and is clamped to
    // 20, while 1e39 does not fit and leaves the earlier value alone.
    const struct {
        const char* what;
        // A std::string rather than a char pointer, so that the row with a NUL keeps the text
        // after it; that literal needs its s suffix for the same reason.
        std::string content;
        Expected expected;
    } cases[] = {
        {"lower-case key", "radius=3.5\n", Radius(3.5f)},
        {"upper-case key", "RADIUS=3.5\n", Radius(3.5f)},
        {"blanks around the sign make another key", "Radius = 3.5\n", {}},
        {"a longer key", "Radiusx=3\n", {}},
        {"a shorter key", "Radiu=3\n", {}},
        {"the value ends at a second sign", "Radius=3=4\n", Radius(3.0f)},
        {"iterations read as an integer", "Iterations=3.7\n", iter3},
        {"iterations below 1", "Iterations=-5\n", iter1},
        {"iterations above 20", "Iterations=25\n", iter20},
        {"radius above 20", "Radius=1e5\n", Radius(20.0f)},
        {"radius below 0.1", "Radius=0.05\n", Radius(0.1f)},
        {"radius as large as a float holds", "Radius=3e38\n", Radius(20.0f)},
        {"intensity 0", "Intensity=0\n", intensityLow},
        {"intensity above 100", "Intensity=250\n", intensityHigh},
        {"edge below 0", "Edge=-1\n", edge0},
        {"control above 1", "Control=2\n", control1},
        {"values above the steps' caps stay", "Radius=15\nIntensity=50\n", both},
        {"any order, the last line wins", "Iterations=4\nRadius=1\nRadius=5\n", order},
        {"unknown keys, no sign, empty lines", "Scale=3\nhello\n\nRadius\n=3\n", {}},
        {"not numbers read as 0", "Radius=abc\nIntensity=\nEdge=x\nControl=-\nIterations=ten\n", nonNumbers},
        {"a last line without a newline", "Edge=0.5\nControl=0.25", lastLine},
        {"lines ended by carriage returns", "Radius=3.5\r\nIterations=4\r\n", returns},
        {"a NUL ends the line's text only", "Radius=3.5\0junk\nEdge=0.5\n"s, nul},
        {"an empty file", "", {}},
        // Values that cannot be held change nothing, so the earlier value stays.
        {"infinity", "Radius=3.5\nRadius=inf\n", Radius(3.5f)},
        {"minus infinity", "Control=-Infinity\n", {}},
        {"not a number", "Intensity=nan\n", {}},
        {"too large for a double", "Edge=1e999\n", {}},
        {"too large for a float", "Radius=1e39\nRadius=-1e39\n", {}},
        {"too large for an integer", "Iterations=5\nIterations=99999999999\nIterations=-99999999999\n", iter5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectParams(ReadFrom(c.content), c.expected);
    }
}

TEST_F(SettingsFileTest, LongLinesArriveInPiecesOf998)
{
    const std::string x998(998, 'x');
    Expected edge, cut;
    edge.edge = 0.5f;
    cut.radius = 0.1f, cut.edge = 0.5f; // a blank value reads as 0
    // The padding is counted to hit the 998 boundary. "Radius=" is 7 characters, so 988 zeros and
    // "3.5" fill the piece exactly; with 989 zeros the piece ends after "3." and reads as 3, and
    // the leftover "5" is a line without a sign. With 991 blanks the first piece is full and
    // "Edge=0.5" starts the next.
    const struct {
        const char* what;
        std::string content;
        Expected expected;
    } cases[] = {
        {"a key right after 998 characters starts a line", x998 + "Radius=3.5\n", Radius(3.5f)},
        {"one character earlier the key is cut", std::string(997, 'x') + "Radius=3.5\n", {}},
        {"a third piece", x998 + x998 + "Edge=0.5\n", edge},
        {"a value that ends the first piece", "Radius=" + std::string(988, '0') + "3.5\n", Radius(3.5f)},
        {"a value cut by the piece's end", "Radius=" + std::string(989, '0') + "3.5\n", Radius(3.0f)},
        {"the rest of a cut line is a line of its own", "Radius=" + std::string(991, ' ') + "Edge=0.5\n", cut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectParams(ReadFrom(c.content), c.expected);
    }
}

TEST_F(SettingsFileTest, ClampsInTheirOrder)
{
    // Comparisons with NaN are false, so the limit it lands on depends on how each clamp is
    // written; the table pins it to the lower one. This matters only for values set in memory,
    // since "nan" in a file is ignored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Expected in, out;
    } cases[] = {
        {"defaults pass", {}, {}},
        {"the limits themselves pass", {0.1f, 0.001f, 0.0f, 1.0f, 20}, {0.1f, 0.001f, 0.0f, 1.0f, 20}},
        {"the other limits", {20.0f, 100.0f, 1.0f, 0.0f, 1}, {20.0f, 100.0f, 1.0f, 0.0f, 1}},
        {"below", {-1.0f, -1.0f, -0.5f, -0.5f, -7}, {0.1f, 0.001f, 0.0f, 0.0f, 1}},
        {"above", {25.0f, 1000.0f, 1.5f, 1.5f, 21}, {20.0f, 100.0f, 1.0f, 1.0f, 20}},
        {"just inside", {0.11f, 0.0011f, 0.01f, 0.99f, 19}, {0.11f, 0.0011f, 0.01f, 0.99f, 19}},
        {"not a number goes to the lower limit", {nan, nan, nan, nan, 0}, {0.1f, 0.001f, 0.0f, 0.0f, 1}},
        {"infinities", {INFINITY, -INFINITY, INFINITY, -INFINITY, INT32_MIN}, {20.0f, 0.001f, 1.0f, 0.0f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilterParams params;
        params.radius = c.in.radius, params.intensity = c.in.intensity, params.edge = c.in.edge;
        params.control = c.in.control, params.iterations = c.in.iterations;
        ClampSettings(params);
        ExpectParams(params, c.out);
    }
    // The largest settings must be the same numbers as the upper limits in the table above, so a
    // changed limit has to be changed in both.
    ExpectParams(LargestSettings(), {20.0f, 100.0f, 1.0f, 1.0f, 20});
}

TEST_F(SettingsFileTest, WritesTheFiveLinesWithThreeDecimals)
{
    ASSERT_TRUE(WriteSettingsFile(dir.path(), FilterParams{}));
    EXPECT_EQ(ReadWholeFile(SettingsPath()), "Radius=2.000\nIntensity=2.000\nEdge=0.800\nControl=0.800\nIterations=1\n");

    FilterParams params;
    params.radius = 1.6666666f;
    // Below the lower limit of 0.001 on purpose: the text shows 0.000, so formatting rounds but
    // does not clamp.
    params.intensity = 0.0004f;
    params.edge = 0.25f;
    params.control = 0.0f;
    params.iterations = 20;
    EXPECT_EQ(SettingsText(params), "Radius=1.667\nIntensity=0.000\nEdge=0.250\nControl=0.000\nIterations=20\n");
}

TEST_F(SettingsFileTest, WhatIsWrittenReadsBack)
{
    // Written and read values differ where three decimals lose something: 0.0004 is stored as
    // 0.000, reads as 0 and is clamped up to 0.001.
    const struct {
        const char* what;
        Expected written, read;
    } cases[] = {
        {"defaults", {}, {}},
        {"ordinary values", {3.25f, 7.5f, 0.4f, 0.6f, 7}, {3.25f, 7.5f, 0.4f, 0.6f, 7}},
        {"the upper limits", {20.0f, 100.0f, 1.0f, 1.0f, 20}, {20.0f, 100.0f, 1.0f, 1.0f, 20}},
        {"rounded to three places", {1.6666666f, 2.0f, 0.8f, 0.8f, 1}, {1.667f, 2.0f, 0.8f, 0.8f, 1}},
        {"an intensity below 0.0005 comes back clamped", {2.0f, 0.0004f, 0.8f, 0.8f, 1}, {2.0f, 0.001f, 0.8f, 0.8f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilterParams out;
        out.radius = c.written.radius, out.intensity = c.written.intensity, out.edge = c.written.edge;
        out.control = c.written.control, out.iterations = c.written.iterations;
        ASSERT_TRUE(WriteSettingsFile(dir.path(), out));
        FilterParams in;
        // No row writes 9, and it lies within the radius limits, so a Radius line that was skipped
        // would show.
        in.radius = 9.0f; // anything the file must overwrite
        ReadSettingsFile(SettingsPath(), in);
        ExpectParams(in, c.read);
    }
}

TEST_F(SettingsFileTest, CommaLocaleStillUsesAPoint)
{
    CommaLocale comma;
    // Without this check the test could pass with the ordinary decimal point still in force and
    // prove nothing.
    ASSERT_EQ(comma.Failure(), "");

    FilterParams params;
    params.radius = 1.5f;
    ASSERT_TRUE(WriteSettingsFile(dir.path(), params));
    EXPECT_EQ(ReadWholeFile(SettingsPath()), "Radius=1.500\nIntensity=2.000\nEdge=0.800\nControl=0.800\nIterations=1\n");
    ExpectParams(ReadFrom("Radius=2.5\nEdge=0.25\n"), {2.5f, 2.0f, 0.25f, 0.8f, 1});
    // Reading stops at the comma and yields 2; a parser that followed the locale would yield 2.5.
    ExpectParams(ReadFrom("Radius=2,5\n"), Radius(2.0f));
}

TEST_F(SettingsFileTest, WritingReplacesTheOldFileWholeAndKeepsItsPermissions)
{
    WriteWholeFile(SettingsPath(), "Radius=9.000\n");
    // A mode that neither a temporary file made with 0600 nor a new file made with the common 0644
    // would have by chance.
    ASSERT_EQ(chmod(SettingsPath().c_str(), 0640), 0);
    // A second name for the old file: rewriting in place would change it too.
    ASSERT_EQ(link(SettingsPath().c_str(), dir.Path("old").c_str()), 0);

    ASSERT_TRUE(WriteSettingsFile(dir.path(), FilterParams{}));
    EXPECT_EQ(ReadWholeFile(SettingsPath()), SettingsText(FilterParams{}));
    // The old content is still there under the second name, so the new file took over the
    // directory entry instead of being written into the old one.
    EXPECT_EQ(ReadWholeFile(dir.Path("old")), "Radius=9.000\n");
    struct stat info {};
    ASSERT_EQ(stat(SettingsPath().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    // The two entries are the settings file and its second name, "old".
    EXPECT_EQ(entries, 2) << "a temporary file was left behind";
}

TEST_F(SettingsFileTest, WhereItCannotBeWrittenNothingIsWritten)
{
    // A folder sitting under the settings name makes the final replacement impossible; the call
    // must report that and leave the folder in place.
    ASSERT_TRUE(std::filesystem::create_directory(SettingsPath()));
    EXPECT_FALSE(WriteSettingsFile(dir.path(), FilterParams{}));
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));

    // A missing directory is an error and is not created along the way.
    EXPECT_FALSE(WriteSettingsFile(dir.Path("missing"), FilterParams{}));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("missing")));
}

TEST_F(SettingsFileTest, TheDirectoryAndTheNameAreJoinedWithOneSlash)
{
    ASSERT_TRUE(WriteSettingsFile(dir.path() + "/", FilterParams{}));
    EXPECT_EQ(ReadWholeFile(SettingsPath()), SettingsText(FilterParams{}));
}

// The outcome of work run in a child process under a time and memory limit,
// so that a read that blocks or grows without end fails the test rather than
// stalling the run or the machine.
enum class Outcome { Yes, No, Crashed, TimedOut };

// Turns the outcome into a word so that a failed comparison prints something readable.
const char* OutcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Yes: return "yes";
    case Outcome::No: return "no";
    case Outcome::Crashed: return "crashed";
    default: return "timed out";
    }
}

// The child works on a copy of the memory, so whatever the work changes is lost to the caller; the
// bool has to be decided inside it. Exit code 0 means yes, 1 no, and anything else, or death by a
// signal, counts as a crash.
Outcome RunGuarded(const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        // 256 << 20 bytes is 256 MiB, for both the soft and the hard limit. A read that grows past
        // it gets a failed allocation instead of using up the machine.
        const rlimit memory{256u << 20, 256u << 20};
        setrlimit(RLIMIT_DATA, &memory);
        // Nothing may return into the test framework's copy in the child.
        int code = 2;
        // An exception, such as bad_alloc at the memory limit, leaves the code at 2, which the
        // parent reports as crashed.
        try {
            code = work() ? 0 : 1;
        } catch (...) {
        }
        // Skips exit handlers and the flushing of stdio buffers inherited from the parent, which
        // would otherwise print the same output twice.
        _exit(code);
    }
    if (child < 0)
        return Outcome::Crashed;
    // The steady clock does not jump when the system time is set, so the ten seconds hold.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // With WNOHANG the call returns 0 as long as the child is still running, which lets the loop
    // watch the deadline.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Waits for the killed child, so that no zombie is left behind.
            waitpid(child, &status, 0);
            return Outcome::TimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return Outcome::Crashed;
    return WEXITSTATUS(status) == 0 ? Outcome::Yes : Outcome::No;
}

TEST_F(SettingsFileTest, OnlyARegularFileOfSaneSizeIsRead)
{
    const std::string path = SettingsPath();
    const std::string radiusLine = "Radius=3.5\n";
    // A radius of 3.5 means the file was read, 2 that it was refused and the defaults stayed.
    const struct {
        const char* what;
        std::function<void()> make;
        float radius;
    } cases[] = {
        {"a pipe with no writer", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, 2.0f},
        {"a folder", [&] { ASSERT_TRUE(std::filesystem::create_directory(path)); }, 2.0f},
        {"an endless device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, 2.0f},
        {"a link to a good file", [&] {
             // The link is followed, so what counts is the kind of file at its end: this one is
             // read, the link to the device above is not.
             WriteWholeFile(dir.Path("real"), radiusLine);
             std::filesystem::create_symlink(dir.Path("real"), path);
         }, 3.5f},
        {"exactly the largest size", [&] {
             // Pads with empty lines, which change no parameter, so that the line and the padding
             // together make exactly the limit.
             WriteWholeFile(path, radiusLine + std::string(size_t(kMaxSettingsFileBytes) - radiusLine.size(), '\n'));
         }, 3.5f},
        {"one byte more", [&] {
             WriteWholeFile(path, radiusLine + std::string(size_t(kMaxSettingsFileBytes) - radiusLine.size() + 1, '\n'));
         }, 2.0f},
        {"a huge sparse file", [&] {
             WriteWholeFile(path, radiusLine);
             // 4 GiB in size but with almost nothing on disk; reading it whole would run into the
             // child's memory limit. The cast is needed because an int cannot be shifted by 32.
             std::filesystem::resize_file(path, uintmax_t(1) << 32);
         }, 2.0f},
        {"no file", [] {}, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row made, whatever its kind. A symbolic link is removed itself,
        // not its target.
        std::filesystem::remove_all(path);
        c.make();
        const Outcome outcome = RunGuarded([&] {
            FilterParams params;
            ReadSettingsFile(path, params);
            // Compared here because the parameters exist only in the child's memory.
            return params.radius == c.radius && params.intensity == 2.0f && params.iterations == 1;
        });
        EXPECT_STREQ(OutcomeName(outcome), "yes");
    }
}

// Sets the current directory for one test and puts the old one back.
class StartDirectoryTest : public SettingsFileTest {
protected:
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // directory by the time that is removed. Otherwise the next fixture would ask for a current
    // directory that no longer exists.
    void TearDown() override { std::filesystem::current_path(before); }

    // A folder whose full path is exactly `length` characters, made of nested
    // folders inside the temporary one.
    std::string FolderOfLength(size_t length)
    {
        // Resolves symbolic links first, because the current directory is reported in resolved
        // form and both the length and the text must match it.
        std::string path = std::filesystem::canonical(dir.path()).string();
        for (char name = 'a'; path.size() < length; ++name) {
            const size_t room = length - path.size() - 1; // less the "/"
            // Names stay at 200 characters or fewer, below the usual limit of 255. With 201 to
            // fill, a part of 200 would leave one character, used up by the next slash with no
            // name after it; taking 150 leaves 51, a slash and a name of 50.
            const size_t part = room > 200 ? (room - 200 < 2 ? 150 : 200) : room;
            path += "/" + std::string(part, name);
            std::filesystem::create_directories(path);
            if (!std::filesystem::is_directory(path))
                return "";
        }
        return path;
    }

    // Set while the fixture is constructed, before a test body can change the directory.
    std::filesystem::path before = std::filesystem::current_path();
};

TEST_F(StartDirectoryTest, IsTheCurrentDirectoryWhenItFits)
{
    // 598 characters is the longest directory accepted; the next test shows that 599 is refused.
    for (size_t length : {size_t(200), size_t(598)}) {
        SCOPED_TRACE(length);
        const std::string folder = FolderOfLength(length);
        ASSERT_EQ(folder.size(), length);
        std::filesystem::current_path(folder);
        EXPECT_EQ(StartDirectoryForSettings(), folder);
        EXPECT_TRUE(WriteSettingsFile(StartDirectoryForSettings(), FilterParams{}));
        EXPECT_EQ(ReadWholeFile(JoinPath(folder, kSettingsFileName)), SettingsText(FilterParams{}));
    }
}

TEST_F(StartDirectoryTest, TooLongForItsBufferWritesNothing)
{
    const std::string folder = FolderOfLength(599);
    ASSERT_EQ(folder.size(), 599u);
    std::filesystem::current_path(folder);
    EXPECT_EQ(StartDirectoryForSettings(), "");
    // The refused directory arrives as an empty string, and writing must fail on it rather than
    // fall back to the current directory.
    EXPECT_FALSE(WriteSettingsFile(StartDirectoryForSettings(), FilterParams{}));
    EXPECT_FALSE(std::filesystem::exists(JoinPath(folder, kSettingsFileName)));
    EXPECT_FALSE(std::filesystem::exists(kSettingsFileName));
}

// An empty directory gives an empty path, not the bare file name, which would point into the
// current directory. A directory that already ends in a slash, the root included, gets no second
// one.
TEST(PathJoinTest, OneSlashBetween)
{
    const struct {
        const char* directory;
        const char* joined;
    } cases[] = {
        {"/home/ann", "/home/ann/TessvaleSettings.txt"},
        {"/home/ann/", "/home/ann/TessvaleSettings.txt"},
        {"/", "/TessvaleSettings.txt"},
        {"work", "work/TessvaleSettings.txt"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        EXPECT_EQ(JoinPath(c.directory, kSettingsFileName), c.joined);
    }
}

} // namespace
