// Runs the real program with no display, as a script would.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/image_buffer.h"
#include "tests/support/images.h"
#include "tests/support/temp_dir.h"

namespace {

struct Outcome {
    int exitCode;
    std::string errors; // what reached standard error
    std::string output; // what reached standard output
};

// `environment` holds the arguments of env(1) that set up the session;
// `shellSetup` runs in the shell just before the program (limits, traps).
Outcome RunTessvale(const TempDir& dir, const std::string& argument,
                    const std::string& environment = "-u DISPLAY -u WAYLAND_DISPLAY",
                    const std::string& shellSetup = "")
{
    const std::string errors = dir.Path("stderr.txt"), output = dir.Path("stdout.txt");
    const std::string command = "env " + environment + " bash -c '" + shellSetup + " exec \"$0\" \"$1\"' '" +
                                std::string(TESSVALE_BINARY) + "' '" + argument + "' >'" + output + "' 2>'" +
                                errors + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(errors), ReadWholeFile(output)};
}

class TessvaleBinaryTest : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(TessvaleBinaryTest, SharpensAJpegInPlaceQuietly)
{
    ImageBuffer image;
    FillPattern(image, 64, 48);
    image.kind = 1;
    const std::string photo = dir.Path("photo.jpg");
    ASSERT_TRUE(image.Save(photo.c_str(), 5));
    const std::string before = ReadWholeFile(photo);

    const Outcome run = RunTessvale(dir, "file=" + photo + ";radius=3");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, "");
    EXPECT_NE(ReadWholeFile(photo), before);
}

TEST_F(TessvaleBinaryTest, FileThatDoesNotLoadIsReportedOnStandardErrorAlone)
{
    // A TIFF cut short makes the image library's decoder complain on
    // standard error; only the program's own message may show.
    ImageBuffer image;
    FillPattern(image, 40, 30);
    image.kind = 2;
    ASSERT_TRUE(image.Save(dir.Path("whole.tif").c_str(), 5));
    const std::string tiff = ReadWholeFile(dir.Path("whole.tif"));
    WriteWholeFile(dir.Path("cut.tif"), tiff.substr(0, tiff.size() / 2));
    WriteWholeFile(dir.Path("broken.jpg"), "\xFF\xD8\xFF garbage");

    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"broken.jpg", "Tessvale: Unsupported format\n"},
        {"cut.tif", "Tessvale: Unsupported format\n"},
        {"nothing-here.jpg", "Tessvale: Unknown image type\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = ReadWholeFile(dir.Path(c.name));
        const Outcome run = RunTessvale(dir, std::string("file=") + dir.Path(c.name));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors, c.message);
        EXPECT_EQ(ReadWholeFile(dir.Path(c.name)), before);
    }
}

TEST_F(TessvaleBinaryTest, DisplayWhoseServerIsGoneFallsBackToStandardError)
{
    // A DISPLAY left over from a closed session or tunnel: Qt could not reach
    // it and would end the program before the message was seen.
    const Outcome run = RunTessvale(dir, "file=" + dir.Path("nothing-here.jpg"),
                                    "-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:77");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Tessvale: Unknown image type\n");
    EXPECT_EQ(run.output, "");
}

TEST_F(TessvaleBinaryTest, UnwritableOutputIsReported)
{
    ImageBuffer image;
    FillPattern(image, 16, 16);
    image.kind = 1;
    ASSERT_TRUE(image.Save(dir.Path("in.jpg").c_str(), 5));
    const std::string target = dir.Path("missing-folder/out.jpg");
    const Outcome run = RunTessvale(dir, "file=" + dir.Path("in.jpg") + ";save=" + target);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Tessvale: Could not save the image to '" + target + "'\n");
}

// Without a "file=" tag the program opens its window; with no display to
// open it on, it says so and how to work without one.
TEST_F(TessvaleBinaryTest, WithoutTagsAndWithoutADisplayItSaysSoAndExitsWithOne)
{
    const Outcome run = RunTessvale(dir, "--help", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                                    "cd " + dir.path() + " &&");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("Tessvale: There is no display to open the window on"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("tessvale \"file=photo.jpg;save=sharp.jpg\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("TessvaleSettings.txt")));
}

TEST_F(TessvaleBinaryTest, DiskThatFillsUpMidSaveLeavesThePhotoAndIsReported)
{
    // A file-size limit makes every write past it fail, as a full disk
    // would; the photo must come out of it as it was, and the run must say so.
    ImageBuffer image;
    FillPattern(image, 400, 300);
    image.kind = 1;
    const std::string photo = dir.Path("photo.jpg");
    ASSERT_TRUE(image.Save(photo.c_str(), 5));
    ASSERT_TRUE(image.WriteTiff16(dir.Path("deep.tif").c_str()));
    image.kind = 2;
    ASSERT_TRUE(image.Save(dir.Path("eight.tif").c_str(), 5));

    for (const char* name : {"photo.jpg", "eight.tif", "deep.tif"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.Path(name);
        const std::string before = ReadWholeFile(path);
        // 1 KiB blocks: a little more than a third of each file fits.
        const size_t limitBlocks = before.size() / 3 / 1024;
        const Outcome run = RunTessvale(dir, "file=" + path + ";radius=1", "-u DISPLAY -u WAYLAND_DISPLAY",
                                        "ulimit -f " + std::to_string(limitBlocks) + "; trap \"\" XFSZ;");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors, "Tessvale: Could not save the image to '" + path + "'\n");
        EXPECT_EQ(ReadWholeFile(path), before);
    }
}

TEST_F(TessvaleBinaryTest, FifoUnderAnImageNameIsRefusedAtOnce)
{
    const std::string fifo = dir.Path("photo.jpg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Outcome run = RunTessvale(dir, "file=" + fifo, "-u DISPLAY -u WAYLAND_DISPLAY", "ulimit -t 20;");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Tessvale: Unknown image type\n");
}

TEST_F(TessvaleBinaryTest, InterruptedRunLeavesThePhotoWholeAndNoTemporary)
{
    ImageBuffer image;
    FillPattern(image, 4000, 3000);
    image.kind = 1;
    const std::string photo = dir.Path("photo.jpg");
    ASSERT_TRUE(image.Save(photo.c_str(), 5));
    const std::string before = ReadWholeFile(photo);
    auto temporaries = [&] { return TemporariesIn(dir.path()); };

    for (int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        const std::string argument = "file=" + photo + ";radius=1";
        const pid_t child = fork();
        if (child == 0) {
            signal(signalNumber, SIG_DFL);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execl(TESSVALE_BINARY, TESSVALE_BINARY, argument.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ctrl-C or a kill in the middle of the save: once the temporary is there.
        bool seen = false;
        for (int wait = 0; wait < 60000 && !seen; ++wait) {
            seen = temporaries() > 0;
            if (!seen)
                usleep(200);
        }
        EXPECT_TRUE(seen);
        kill(child, signalNumber);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        EXPECT_EQ(temporaries(), 0u);
        // Whole: as it was (the signal came before the rename, as it all but
        // always does), or the complete sharpened photo.
        if (ReadWholeFile(photo) != before) {
            ImageBuffer back;
            std::string error;
            EXPECT_EQ(back.Load(photo.c_str(), error), 1) << error;
        }
    }
}

} // namespace
