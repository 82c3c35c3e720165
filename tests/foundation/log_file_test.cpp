/*
 * Runs the log functions against a fresh temporary folder and compares the file's bytes with what
 * was expected. LogStart creates or empties QDLOG.TXT and writes the opening banner, LogLine and
 * LocalError append lines to it, and LogEnd appends the closing banner. The log's state belongs to
 * the process, not to the fixture, so a start in one test would reach the next unless TearDown
 * switched it off.
 */
#include "foundation/log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/local_error.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kOpening = "\r\n"
                             "     **************************\r\n"
                             "     *        Log file        *\r\n"
                             "     **************************\r\n"
                             "\r\n"
                             "\r\n";
const std::string kClosing = "\r\n"
                             "\r\n"
                             "     ************************\r\n"
                             "     *  End of QD log file  *\r\n"
                             "     ************************\r\n";

// Binary mode keeps each CR LF pair as it is on disk. A file that cannot be opened reads as an
// empty string.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LogFileTest : public testing::Test {
protected:
    void TearDown() override { LogStart(0, nullptr); } // the log is process-wide
    std::string LogPath() const { return dir.Path("QDLOG.TXT"); }
    TempDir dir;
};

TEST_F(LogFileTest, FullRunGivesBannersAndVerbatimLinesInCrLf)
{
    ASSERT_TRUE(LogStart(1, dir.path().c_str()));
    EXPECT_EQ(Slurp(LogPath()), kOpening);
    LogLine("first line");
    LocalError("100% done, %s %n %d"); // the sink passes reports on unchanged
    EXPECT_EQ(Slurp(LogPath()), kOpening + "first line\r\n100% done, %s %n %d\r\n"); // in the file at once
    LogEnd();
    EXPECT_EQ(Slurp(LogPath()), kOpening + "first line\r\n100% done, %s %n %d\r\n" + kClosing);
}

TEST_F(LogFileTest, NothingIsWrittenUnlessTheSwitchIsExactlyOne)
{
    for (int32_t enabled : {0, 2, -1}) {
        SCOPED_TRACE(enabled);
        // Being switched off is not a failure, so the start still answers true.
        EXPECT_TRUE(LogStart(enabled, dir.path().c_str()));
        LogLine("dropped");
        LocalError("dropped too");
        LogEnd();
        EXPECT_FALSE(std::filesystem::exists(LogPath()));
    }
}

TEST_F(LogFileTest, StartEmptiesAnEarlierLog)
{
    std::ofstream(LogPath(), std::ios::binary) << "lines of an earlier run\r\n";
    ASSERT_TRUE(LogStart(1, dir.path().c_str()));
    EXPECT_EQ(Slurp(LogPath()), kOpening);
}

TEST_F(LogFileTest, LogThatCannotBeCreatedIsReportedAndLoggingStaysOff)
{
    const std::string missing = dir.Path("no/such/folder");
    EXPECT_FALSE(LogStart(1, missing.c_str()));
    // The folder now exists, so a LogLine that still held the path could create the file. Its
    // absence shows that the failed start left logging off.
    std::filesystem::create_directories(missing);
    LogLine("after the failure");
    LogEnd();
    EXPECT_FALSE(std::filesystem::exists(missing + "/QDLOG.TXT"));
}

TEST_F(LogFileTest, LongFolderNamesHaveNoLimit)
{
    // Each level adds 201 characters, with a name short enough for common file systems. Levels are
    // made one by one because create_directory does not make missing parents.
    std::string folder = dir.path();
    while (folder.size() < 2600) {
        folder += "/" + std::string(200, 'd');
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    }
    ASSERT_TRUE(LogStart(1, folder.c_str()));
    LogLine("deep");
    EXPECT_EQ(Slurp(folder + "/QDLOG.TXT"), kOpening + "deep\r\n");
}

TEST_F(LogFileTest, LineThatCannotBeWrittenIsPassedOver)
{
    ASSERT_TRUE(LogStart(1, dir.path().c_str()));
    // Something that is not a file stands where the log was.
    std::filesystem::remove(LogPath());
    // A folder at this path makes opening the log for writing fail.
    std::filesystem::create_directory(LogPath());
    LogLine("lost");
    LogEnd();
    std::filesystem::remove(LogPath());
    // A removed log comes back with the next line.
    LogLine("kept");
    // There is no banner because only LogStart writes the opening one. The line also shows that
    // LogEnd does not switch logging off.
    EXPECT_EQ(Slurp(LogPath()), "kept\r\n");
}

} // namespace
