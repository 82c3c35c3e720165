/*
 * Exercises QRMbinfile, a binary file object that answers with status codes and writes reports to
 * the program's log. Each test runs with the log switched on in a separate folder, and Reports()
 * reads it back, so a test can check both what a call returned and what it logged. The cases cover
 * calls on a closed or already open file, short and empty transfers, a failing close, positions
 * past 4 GiB and very long paths.
 */
#include "foundation/binfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "foundation/log_file.h"
#include "tests/support/temp_dir.h"

namespace {

// Binary mode matters here: the log's CR characters and the written bytes have to arrive
// unchanged.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& content)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be opened straight away.
    std::ofstream(path, std::ios::binary) << content;
}

// Runs with the log on in its own folder, so that every report can be read
// back; the reports are the log's lines after its opening banner.
class BinfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is created before LogStart is asked to put its file there.
        std::filesystem::create_directory(logDir.path() + "/log");
        ASSERT_TRUE(LogStart(1, (logDir.path() + "/log").c_str()));
    }
    // Runs before the TempDir members are destroyed, so logging is off by the time their folders
    // go.
    void TearDown() override { LogStart(0, nullptr); }

    std::vector<std::string> Reports() const
    {
        std::istringstream log(Slurp(logDir.path() + "/log/QDLOG.TXT"));
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(log, line))
            lines.push_back(line.substr(0, line.size() - 1)); // drop the CR
        // The banner is six lines long and has to be there in full, as the range would otherwise
        // begin past the end of the list. A change to the banner's length has to be made here too.
        return std::vector<std::string>(lines.begin() + 6, lines.end()); // after the banner
    }

    TempDir logDir;
    TempDir dir;
};

TEST_F(BinfileTest, MisuseIsReportedAndAnsweredAsDocumented)
{
    const std::string path = dir.Path("data.bin");
    const std::string other = dir.Path("other.bin");
    const std::string missing = dir.Path("missing.bin");
    Spit(path, "abcdef");
    Spit(other, "xyz");
    char buffer[4] = {};
    {
        // The inner scope makes the destructor run, and log its report, before the log is read
        // below.
        QRMbinfile file;
        EXPECT_EQ(file.BlockRead(buffer, 1), 0);     // nothing ever opened: named "???"
        EXPECT_EQ(file.OpenRead(missing.c_str()), 0);
        EXPECT_EQ(file.isOpen, 0);
        EXPECT_EQ(file.name, "???");
        EXPECT_EQ(file.Seek(0), -1);
        EXPECT_EQ(file.Tell(), -1);
        EXPECT_EQ(file.OpenRead(path.c_str()), 1);
        // The answers differ by cause: -1 for an object that already has a file open, 0 for a file
        // that cannot be opened.
        EXPECT_EQ(file.OpenRead(other.c_str()), -1); // refused: the first file stays open
        EXPECT_EQ(file.isOpen, 1);
        EXPECT_EQ(file.name, path);
        EXPECT_EQ(file.BlockRead(buffer, 3), 1);
        EXPECT_EQ(std::string(buffer, 3), "abc");
        EXPECT_EQ(file.Close(), 1);
        EXPECT_EQ(file.Close(), 0); // the stream is closed once
        EXPECT_EQ(file.isOpen, 0);
        EXPECT_EQ(file.OpenRead(missing.c_str()), 0); // keeps the last good name
        EXPECT_EQ(file.BlockWrite("x", 1), 0);
        EXPECT_EQ(file.BlockRead(buffer, 1), 0);
        EXPECT_EQ(file.OpenRead(other.c_str()), 1);
    } // destroyed while open
    // The order follows the calls above, and calls that succeed add nothing. The two later reports
    // on a closed file name `path`, because the failed open in between did not replace the name.
    const std::vector<std::string> expected = {
        "QRMbinfile: tried to blockread from closed file ???",
        "QRMbinfile: Could not open file " + missing,
        "QRMbinfile: tried to seek in closed file ???",
        "QRMbinfile: tried to tell in closed file ???",
        "QRMbinfile: tried to open opened file",
        "QRMbinfile: tried to close closed file",
        "QRMbinfile: Could not open file " + missing,
        "QRMbinfile: tried to blockwrite to closed file " + path,
        "QRMbinfile: tried to blockread from closed file " + path,
        "QRMbinfile: file not closed",
    };
    EXPECT_EQ(Reports(), expected);
}

TEST_F(BinfileTest, BlocksMoveAllOrNothing)
{
    const std::string path = dir.Path("block.bin");
    Spit(path, "0123456789");
    QRMbinfile file;
    ASSERT_EQ(file.OpenRead(path.c_str()), 1);

    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    for (int n : {0, -1, -100}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(file.BlockRead(buffer, n), 0); // moves nothing
        EXPECT_EQ(file.Tell(), 0);
    }
    EXPECT_EQ(buffer[0], '#');

    EXPECT_EQ(file.Seek(8), 8);
    // "All or nothing" is about the answer only: the two available bytes do land in the buffer and
    // the position moves from 8 to 10, although the call returns 0.
    EXPECT_EQ(file.BlockRead(buffer, 4), 0); // only two bytes remain
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.Tell(), 10);

    EXPECT_EQ(file.Seek(-1), 10); // a negative position is the end
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_EQ(file.Seek(0), 0);
    EXPECT_EQ(file.BlockRead(buffer, 8), 1);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_EQ(file.Close(), 1);
    // Short reads and counts of zero or less are told through the return value alone and leave no
    // report.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(BinfileTest, WrittenBlocksReachTheFile)
{
    const std::string path = dir.Path("written.bin");
    Spit(path, "old content that is longer");
    QRMbinfile file;
    ASSERT_EQ(file.OpenWrite(path.c_str()), 1); // emptied
    EXPECT_EQ(file.BlockWrite("abc", 3), 1);
    // A count of 0 answers 0 and adds nothing, so the position below is 3 + 2 = 5.
    EXPECT_EQ(file.BlockWrite("def", 0), 0);
    EXPECT_EQ(file.BlockWrite("def", 2), 1);
    EXPECT_EQ(file.Tell(), 5);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(Slurp(path), "abcde");
}

TEST_F(BinfileTest, FailedFlushOnCloseAnswersZero)
{
    // /dev/full is a Linux device on which every write fails for lack of space.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    QRMbinfile file;
    ASSERT_EQ(file.OpenWrite("/dev/full"), 1);
    file.BlockWrite("buffered", 8); // the stream holds it until the close
    // The error first shows when the buffer is flushed, so a caller who ignores the answer of
    // Close can lose data unnoticed. The object still counts as closed afterwards.
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.isOpen, 0);
}

TEST_F(BinfileTest, PositionsPast4GiB)
{
    const std::string path = dir.Path("small.bin");
    Spit(path, "abc");
    QRMbinfile file;
    ASSERT_EQ(file.OpenRead(path.c_str()), 1);
    // This is 5368709127; cut to 32 bits it would become 1073741831, so the comparisons catch a
    // narrow offset anywhere on the way. Seeking past the end succeeds, and only the read there
    // fails.
    const int64_t far = (int64_t(5) << 30) + 7;
    EXPECT_EQ(file.Seek(far), far);
    EXPECT_EQ(file.Tell(), far);
    char byte;
    EXPECT_EQ(file.BlockRead(&byte, 1), 0);
    file.Close();
}

TEST_F(BinfileTest, PathsOfAnyLengthStandWhole)
{
    // The second part is longer than the 255 bytes that common file systems allow for a name, so
    // the open is bound to fail. The report then has to carry the path of more than 2750
    // characters without cutting it.
    const std::string path = dir.Path(std::string(250, 'n') + "/" + std::string(2500, 'p'));
    QRMbinfile file;
    EXPECT_EQ(file.OpenRead(path.c_str()), 0);
    EXPECT_EQ(Reports(), std::vector<std::string>{"QRMbinfile: Could not open file " + path});
}

} // namespace
