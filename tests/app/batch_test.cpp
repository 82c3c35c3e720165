// Batch processing from the window: the dialog and the confirmation, each
// file sharpened and written back over itself in its own format (or left
// byte for byte and named in the summary), the progress texts and the box,
// the window's own images untouched, and a close request during the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "app/filtered_image.h"
#include "app/preview_pane.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/images.h"
#include "tests/support/tiff_files.h"

namespace {

// Runs the window's batch command against a scripted user interface and checks what it leaves on
// disk. A test creates its files, queues the paths the dialog will return and the answers to the
// message boxes, starts the run, then compares the recorded texts and the files with what it
// worked out beforehand. The expected bytes come from calling the image engine directly, and that
// has to happen before the run, because the run overwrites the very files they are computed from.
// Window and scripted interface live for a whole test, so tests that loop over cases reset the
// records they check.
constexpr int kBatchButton = 7;
constexpr unsigned kConfirmStyle = MessageStyle::OkCancel | MessageStyle::IconInformation;
const char* const kCaption = "Batch process images";

// The full text is compared, so any change of wording in the program has to be made here too. The
// plural is fixed: a run of one file asks about "1 images".
std::string Confirmation(int n)
{
    return "The program will now batch process " + std::to_string(n) +
           " images and overwrite the original files.\nMake sure you have a backup copy of all files before "
           "proceeding!";
}

// Numbers count from 1, so callers with a loop index pass i + 1. Progress(2, 3, "/p/b.jpg",
// "Saving") gives "Processing file 2 - 3 ('/p/b.jpg')", a line break and "Saving".
std::string Progress(int i, int n, const std::string& path, const char* step)
{
    return "Processing file " + std::to_string(i) + " - " + std::to_string(n) + " ('" + path + "')\n" + step;
}

// --- the files a test puts into its folder ---

void WriteJpeg(const std::string& path, int32_t w, int32_t h, uint32_t seed)
{
    ImageBuffer image;
    FillPattern(image, w, h, seed);
    // Kind 1 is what makes Save write a JPEG; the extension in the path does not matter to the
    // tests that read the kind back.
    image.kind = 1;
    // A fatal assertion in a helper leaves only the helper: the calling test is marked as failed
    // but carries on.
    ASSERT_TRUE(image.Save(path.c_str(), 0));
}

void WriteTiff(const std::string& path, int bits)
{
    ImageBuffer image;
    // The bit depth doubles as the pattern's seed, so the 8-bit and the 16-bit file are filled
    // from different seeds.
    FillPattern(image, 70, 50, uint32_t(bits));
    WriteWholeFile(path, RgbTiff(image, bits, true, 16).Bytes());
}

// A picture in a format with no writer of the program's (a bitmap file),
// under a JPEG name.
void WriteBitmapFile(const std::string& path)
{
    ImageBuffer image;
    FillPattern(image, 30, 20, 7);
    const BitmapInfoHeader& header = image.dibHeader.bmiHeader;
    // Stride times height counts the padding at the end of each row as well, which a bitmap file
    // stores too.
    const uint32_t bits = uint32_t(image.stride) * uint32_t(image.height);
    std::string bytes = "BM";
    // Appends the value lowest byte first, the order bitmap files use whatever the machine's own
    // order is.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char((v >> (8 * i)) & 0xFF));
    };
    // The file header is 14 bytes: "BM", the file size, four reserved bytes and the offset of the
    // pixels. With the 40-byte info header behind it the pixels begin at 54, the last value put.
    put32(14 + 40 + bits);
    put32(0);
    put32(14 + 40);
    bytes.append(reinterpret_cast<const char*>(&header), 40);
    bytes.append(reinterpret_cast<const char*>(image.dibBits), bits);
    WriteWholeFile(path, bytes);
}

// A 16-bit TIFF with a second page: a copy of its directory, chained behind
// the first.
void WriteTwoPageTiff(const std::string& path)
{
    ImageBuffer image;
    FillPattern(image, 40, 30, 3);
    std::string bytes = RgbTiff(image, 16, true, 30).Bytes();
    // The directory starts right behind the 8-byte TIFF header with a two-byte entry count, low
    // byte first.
    const size_t entries = uint8_t(bytes[8]) | size_t(uint8_t(bytes[9])) << 8;
    // Position of the link to the next directory: behind the count and the 12-byte entries. With
    // 10 entries it is 8 + 2 + 120 = 130.
    const size_t next = 8 + 2 + 12 * entries;
    // Only count and entries are copied. The entries keep their offsets, so both pages refer to
    // the same pixel data and no second picture is needed.
    std::string second = bytes.substr(8, 2 + 12 * entries);
    // A zero link ends the chain; the second page is the last.
    second.append(4, '\0');
    if (bytes.size() % 2)
        bytes.push_back('\0');
    // The padding has to come before this and the append after it: the size at this moment is the
    // even offset at which the second directory will start.
    PutLong(bytes, next, uint32_t(bytes.size()), true);
    bytes += second;
    WriteWholeFile(path, bytes);
}

// What the file holds once sharpened with `params` and written in its own
// format, made by the engine beside it.
std::string SharpenedBytes(const std::string& path, const FilterParams& params, const std::string& scratch)
{
    ImageBuffer source, result;
    std::string error;
    if (!source.Load(path.c_str(), error))
        return "not loaded: " + error;
    // Source and result are separate buffers because Sharpen reads the one while filling the
    // other.
    result.CopyRegion(source, 0, 0, source.width, source.height);
    if (!result.Sharpen(source, params) || !result.Save(scratch.c_str(), 0))
        return "not made";
    return ReadWholeFile(scratch);
}

// Gives -1 for a file that can't be loaded, which equals none of the kinds a test expects.
int32_t KindOfFile(const std::string& path)
{
    ImageBuffer image;
    std::string error;
    return image.Load(path.c_str(), error) ? image.kind : -1;
}

// Adds to the window fixture a photos folder and the click that starts a run. Dialog and message
// answers have to be queued before RunBatch, since the tests read the results as soon as it
// returns.
class BatchTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use the frame.
        MainWindowTest::SetUp();
        // Parameters of the window's own, so that the run is seen to use them.
        frame->params.radius = 3.0f;
        frame->params.intensity = 1.5f;
        frame->params.iterations = 2;
    }

    std::string PathOf(const std::string& name) const { return dir.Path("photos/" + name); }

    // Does nothing if the folder exists already.
    void MakeFolder() { std::filesystem::create_directories(dir.Path("photos")); }

    // A click on the batch button. The pointer comes from elsewhere first:
    // the desktop drops a move to where it already is, and the new window
    // would not see the button hot.
    void RunBatch()
    {
        TestInput::Move(*frame->toolBar, Point{frame->toolBar->GetClientRect().right - 2, 2});
        ClickButton(frame->toolBar, kBatchButton);
    }
};

// Each case predicts everything first, walking the files in the dialog's order: the texts, the
// summary and the bytes of each file. For notes, drawing, photo, pages that is 1 + 1 + 3 + 1 = 6
// texts and three summary lines, since a file that is passed over gets no further than "Opening".
TEST_F(BatchTest, EachFileIsWrittenBackOrLeftAsItWasAndNamedInTheSummary)
{
    enum class Outcome { Written, Left };
    struct File {
        const char* name;
        std::function<void(const std::string&)> make;
        Outcome outcome;
        int32_t kind; // written back as
        const char* reason;
    };
    const File photo{"photo.jpg", [](const std::string& p) { WriteJpeg(p, 64, 48, 1); }, Outcome::Written, 1, ""};
    // The upper-case extension checks that such a name is handled like any other JPEG.
    const File upper{"SCAN.JPG", [](const std::string& p) { WriteJpeg(p, 33, 21, 2); }, Outcome::Written, 1, ""};
    const File flat{"flat.tif", [](const std::string& p) { WriteTiff(p, 8); }, Outcome::Written, 2, ""};
    const File deep{"deep.tif", [](const std::string& p) { WriteTiff(p, 16); }, Outcome::Written, 3, ""};
    const File notes{"notes.jpg", [](const std::string& p) { WriteWholeFile(p, "shopping list\n"); }, Outcome::Left,
                     0, "Unknown image type"};
    const File drawing{"drawing.jpg", WriteBitmapFile, Outcome::Left, 0, "Neither a JPEG nor a TIFF image"};
    const File pages{"pages.tif", WriteTwoPageTiff, Outcome::Left, 0,
                     "A TIFF file of several pages: only its first page would be written back"};
    // The name has to appear literally in the progress texts, with its angle brackets and
    // ampersand neither interpreted nor escaped.
    const File odd{"<b>R&D<i> 1.jpg", [](const std::string& p) { WriteJpeg(p, 20, 20, 4); }, Outcome::Written, 1, ""};

    const struct {
        const char* name;
        std::vector<File> files; // in the dialog's order
    } cases[] = {
        {"one file", {photo}},
        {"each format in its own, in the dialog's order", {deep, photo, flat, upper}},
        {"a text file, another format and two pages are passed over", {notes, drawing, photo, pages}},
        {"a name with markup characters", {odd}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases reuse file names, so each one starts from an empty folder.
        std::filesystem::remove_all(dir.Path("photos"));
        MakeFolder();
        std::vector<std::string> paths;
        std::vector<std::string> before, expected, progress;
        std::string summary;
        const int n = int(c.files.size());
        for (int i = 0; i < n; ++i) {
            const File& f = c.files[size_t(i)];
            const std::string path = PathOf(f.name);
            f.make(path);
            paths.push_back(path);
            before.push_back(ReadWholeFile(path));
            // Computed now, while the file is unsharpened, and with the same parameters the window
            // holds.
            expected.push_back(f.outcome == Outcome::Written ? SharpenedBytes(path, frame->params, dir.Path("made"))
                                                             : before.back());
            progress.push_back(Progress(i + 1, n, path, "Opening"));
            if (f.outcome == Outcome::Written) {
                progress.push_back(Progress(i + 1, n, path, "Sharpening"));
                progress.push_back(Progress(i + 1, n, path, "Saving"));
            } else {
                summary += "\n" + path + ": " + f.reason;
            }
        }
        // The scripted interface is shared by all cases; without this the second case would
        // compare against the texts and the count of the first as well.
        ui.progress.clear();
        ui.progressClosed = 0;
        ui.ExpectOpenManyDialog(paths).ExpectMessage(kCaption, Confirmation(n), kConfirmStyle, MessageAnswer::Ok);
        // When every file was written no warning is queued, because the run should then end
        // without a second box.
        if (!summary.empty())
            ui.ExpectMessage(kCaption, "These files were not processed:" + summary, MessageStyle::IconWarning);
        RunBatch();

        EXPECT_EQ(ui.progress, progress);
        EXPECT_EQ(ui.progressClosed, 1);
        EXPECT_FALSE(ui.progressOpen);
        EXPECT_EQ(ui.progressOwner, frame);
        for (int i = 0; i < n; ++i) {
            const File& f = c.files[size_t(i)];
            SCOPED_TRACE(f.name);
            const std::string now = ReadWholeFile(paths[size_t(i)]);
            // Compared as a plain truth value so that a failure does not print whole binary files.
            EXPECT_TRUE(now == expected[size_t(i)]) << "the engine's sharpening in the file's own format, or the file as it was";
            if (f.outcome == Outcome::Written) {
                // Guards the check above: had sharpening changed nothing, an untouched file would
                // match the expected bytes too.
                EXPECT_FALSE(now == before[size_t(i)]);
                EXPECT_EQ(KindOfFile(paths[size_t(i)]), f.kind);
            }
        }
        EXPECT_EQ(TemporariesIn(dir.Path("photos")), 0u);
        EXPECT_EQ(frame->fileNameBuffer, "") << "a finished run leaves the buffer empty";
        EXPECT_EQ(ui.boxesDuringWait, std::vector<std::string>{}) << "the summary comes after the wait cursor";
    }
}

// Cancels at the dialog or at the confirmation and checks that neither progress nor wait cursor
// ever began. It also fixes what the file-name buffer keeps: nothing after a cancelled dialog, the
// full path for one file, the common folder for several.
TEST_F(BatchTest, TheDialogAsksForJpegAndTiffFilesAndCancellingEitherStepWritesNothing)
{
    MakeFolder();
    WriteJpeg(PathOf("a.jpg"), 30, 20, 1);
    WriteJpeg(PathOf("b.jpg"), 30, 20, 2);
    const std::string a = ReadWholeFile(PathOf("a.jpg"));
    const std::string b = ReadWholeFile(PathOf("b.jpg"));

    const struct {
        const char* name;
        std::vector<std::string> chosen; // none: the dialog is cancelled
        bool confirmationShown;
        std::string buffer; // what the file-name buffer holds afterwards
    } cases[] = {
        {"dialog cancelled", {}, false, ""},
        {"one file, confirmation cancelled", {PathOf("a.jpg")}, true, PathOf("a.jpg")},
        {"two files, confirmation cancelled", {PathOf("a.jpg"), PathOf("b.jpg")}, true, dir.Path("photos")},
        {"two files at the root, confirmation cancelled", {"/a.jpg", "/b.jpg"}, true, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A recognisable old value, so that an empty buffer afterwards proves it was cleared.
        frame->fileNameBuffer = "left from before";
        // Leaves exactly this case's dialog in the record, the one read as dialogs[0] below.
        ui.dialogs.clear();
        ui.ExpectOpenManyDialog(c.chosen);
        if (c.confirmationShown)
            ui.ExpectMessage(kCaption, Confirmation(int(c.chosen.size())), kConfirmStyle, MessageAnswer::Cancel);
        RunBatch();
        // Fatal, because the next line indexes the record.
        ASSERT_EQ(ui.dialogs.size(), 1u);
        const ScriptedUi::Dialog& d = ui.dialogs[0];
        EXPECT_EQ(d.owner, frame);
        EXPECT_EQ(d.request.title, "Select files to batch process");
        ASSERT_EQ(d.request.types.size(), 2u);
        EXPECT_EQ(d.request.types[0].description, "JPEG files (*.JPG)");
        EXPECT_EQ(d.request.types[0].patterns, std::vector<std::string>{"*.JPG"});
        EXPECT_EQ(d.request.types[1].description, "TIFF files (*.TIF)");
        EXPECT_EQ(d.request.types[1].patterns, std::vector<std::string>{"*.TIF"});
        EXPECT_EQ(d.request.typeIndex, 1);
        EXPECT_TRUE(ui.progress.empty());
        EXPECT_EQ(ui.waitsBegun, 0);
        EXPECT_EQ(frame->fileNameBuffer, c.buffer);
        EXPECT_TRUE(ReadWholeFile(PathOf("a.jpg")) == a);
        EXPECT_TRUE(ReadWholeFile(PathOf("b.jpg")) == b);
    }
}

TEST_F(BatchTest, ARunOfThreeShowsNineTextsUnderTheWaitCursorAndTheBoxGoesAtTheEnd)
{
    MakeFolder();
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"})
        WriteJpeg(PathOf(name), 24, 16, 5);
    // Stays at -1 if no text is ever shown, which fails the check for 1 below.
    int depthDuring = -1;
    // Keeps the smallest depth seen. The first call replaces -1 by 99 so that the real depth wins:
    // min(99, 1) = 1. A single text outside the wait cursor would bring it to 0, and it would stay
    // there.
    ui.onProgress = [&](const std::string&) { depthDuring = std::min(depthDuring < 0 ? 99 : depthDuring, ui.WaitDepth()); };
    ui.ExpectOpenManyDialog({PathOf("one.jpg"), PathOf("two.jpg"), PathOf("three.jpg")})
        .ExpectMessage(kCaption, Confirmation(3), kConfirmStyle, MessageAnswer::Ok);
    RunBatch();
    const std::string one = PathOf("one.jpg"), two = PathOf("two.jpg"), three = PathOf("three.jpg");
    EXPECT_EQ(ui.progress, (std::vector<std::string>{
                               "Processing file 1 - 3 ('" + one + "')\nOpening",
                               "Processing file 1 - 3 ('" + one + "')\nSharpening",
                               "Processing file 1 - 3 ('" + one + "')\nSaving",
                               "Processing file 2 - 3 ('" + two + "')\nOpening",
                               "Processing file 2 - 3 ('" + two + "')\nSharpening",
                               "Processing file 2 - 3 ('" + two + "')\nSaving",
                               "Processing file 3 - 3 ('" + three + "')\nOpening",
                               "Processing file 3 - 3 ('" + three + "')\nSharpening",
                               "Processing file 3 - 3 ('" + three + "')\nSaving",
                           }));
    EXPECT_EQ(depthDuring, 1) << "every text under the wait cursor";
    EXPECT_EQ(ui.progressClosed, 1);
    EXPECT_FALSE(ui.progressOpen);
    EXPECT_EQ(ui.WaitDepth(), 0);
}

// The run includes the file that is on display, so its copy on disk changes while the window's
// image in memory must not. Copies of the window's buffers are taken before the run and compared
// plane by plane afterwards.
TEST_F(BatchTest, TheShownImageItsAlternativesAndThePreviewStayAsTheyWere)
{
    MakeFolder();
    WriteJpeg(PathOf("shown.jpg"), 200, 160, 9);
    std::string error;
    ASSERT_TRUE(frame->original.Load(PathOf("shown.jpg").c_str(), error));
    frame->OnNewOriginal();
    // The pointer is kept so that the test can check later that the list still holds this very
    // object, not an equal one.
    auto* alternative = new FilteredImage;
    alternative->image.CopyRegion(frame->original, 0, 0, frame->original.width, frame->original.height);
    alternative->image.Sharpen(frame->original, frame->params);
    alternative->params = frame->params;
    frame->alternatives.Add(alternative);
    frame->selection = 0;
    frame->zoom = 0.6666666666666666;
    frame->previewRect = PreviewRect{10, 5, 150, 150};

    // These must be copies of the pixels; references to the frame's buffers would change along
    // with them and compare equal whatever the run did.
    ImageBuffer original, crop, sharpened, shown;
    original.CopyRegion(frame->original, 0, 0, frame->original.width, frame->original.height);
    crop.CopyRegion(frame->previewCrop, 0, 0, frame->previewCrop.width, frame->previewCrop.height);
    sharpened.CopyRegion(frame->previewSharpened, 0, 0, frame->previewSharpened.width, frame->previewSharpened.height);
    shown.CopyRegion(alternative->image, 0, 0, alternative->image.width, alternative->image.height);
    const FilterParams params = frame->params;

    // The shown photo itself is among the files of the run.
    WriteJpeg(PathOf("other.jpg"), 50, 40, 10);
    ui.ExpectOpenManyDialog({PathOf("shown.jpg"), PathOf("other.jpg")})
        .ExpectMessage(kCaption, Confirmation(2), kConfirmStyle, MessageAnswer::Ok);
    RunBatch();

    EXPECT_TRUE(SamePlanes(frame->original, original));
    EXPECT_TRUE(SamePlanes(frame->previewCrop, crop));
    EXPECT_TRUE(SamePlanes(frame->previewSharpened, sharpened));
    ASSERT_EQ(frame->alternatives.count, 1);
    EXPECT_EQ(frame->alternatives.Get(0), alternative);
    EXPECT_TRUE(SamePlanes(alternative->image, shown));
    EXPECT_EQ(frame->selection, 0);
    // Exact comparison of a floating-point value is right here, since the run should not touch it
    // at all.
    EXPECT_EQ(frame->zoom, 0.6666666666666666);
    EXPECT_EQ(frame->previewRect.x, 10);
    EXPECT_EQ(frame->previewRect.y, 5);
    EXPECT_EQ(frame->original.kind, 1);
    EXPECT_EQ(frame->params.radius, params.radius);
    EXPECT_EQ(frame->params.iterations, params.iterations);
}

TEST_F(BatchTest, AFailedWriteLeavesTheOriginalByteForByteAndIsNamedWithItsReason)
{
    // A write-size limit makes a write fail as a full disk would (the tests
    // run as root, for whom permissions make nothing fail); in a child, so
    // that the limit does not outlive the case. The small photo fits under
    // the limit, the large one does not.
    MakeFolder();
    // The small file stands between the two that fail, which shows that the run goes on after a
    // failed write.
    const std::string large = PathOf("large.jpg"), small = PathOf("small.jpg"), deep = PathOf("deep.tif");
    WriteJpeg(large, 300, 200, 1);
    WriteJpeg(small, 16, 16, 2);
    // The raw samples alone, 70 x 50 pixels of three 16-bit values, come to 21000 bytes, above the
    // limit of 12000.
    WriteTiff(deep, 16);
    const std::string largeBefore = ReadWholeFile(large), deepBefore = ReadWholeFile(deep);
    const std::string smallSharpened = SharpenedBytes(small, frame->params, dir.Path("made"));
    constexpr rlim_t kLimit = 12000;
    // These two checks guard the set-up: if the encoder's sizes shifted across the limit, the test
    // would no longer try one failing and one succeeding write.
    ASSERT_GT(largeBefore.size(), kLimit);
    ASSERT_LT(smallSharpened.size(), kLimit);

    // Failures recorded in the child do not reach the parent's test result, so they travel in the
    // exit code. The files do outlive the child, and the parent compares them below.
    const int code = InChildWritingAtMost(kLimit, [&] {
        ui.ExpectOpenManyDialog({large, small, deep})
            .ExpectMessage(kCaption, Confirmation(3), kConfirmStyle, MessageAnswer::Ok)
            .ExpectMessage(kCaption,
                           "These files were not processed:\n" + large + ": File too large\n" + deep +
                               ": File too large",
                           MessageStyle::IconWarning);
        frame->BatchProcess();
        // Two boxes must have appeared, the confirmation and the summary; a run that stopped early
        // would show fewer.
        return testing::Test::HasFailure() || ui.shown.size() != 2 ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ReadWholeFile(large) == largeBefore);
    EXPECT_TRUE(ReadWholeFile(deep) == deepBefore);
    EXPECT_TRUE(ReadWholeFile(small) == smallSharpened);
    EXPECT_EQ(TemporariesIn(dir.Path("photos")), 0u);
}

// Asks the window to close in the middle of the run. The settings file serves as the sign that the
// window has gone: it must be absent at each progress text and appear once the event loop runs
// again.
TEST_F(BatchTest, ACloseRequestDuringTheRunWaitsUntilTheRunIsDoneThenTheWindowCloses)
{
    MakeFolder();
    const std::vector<std::string> paths = {PathOf("1.jpg"), PathOf("2.jpg"), PathOf("3.jpg")};
    std::vector<std::string> expected;
    for (const std::string& p : paths) {
        WriteJpeg(p, 40, 30, 3);
        expected.push_back(SharpenedBytes(p, frame->params, dir.Path("made")));
    }
    const std::string settings = dir.Path("TessvaleSettings.txt");
    // If the file existed beforehand, its presence would say nothing about the window.
    ASSERT_FALSE(std::filesystem::exists(settings));
    bool stillThere = true;
    ui.onProgress = [&](const std::string& text) {
        // Matches just one of the nine texts, so the request is made once, with the first file
        // finished and two still to do.
        if (text == Progress(2, 3, paths[1], "Opening"))
            TestInput::RequestClose(*frame);
        // Once false it stays false, so a settings file seen at any text fails the test.
        stillThere = stillThere && !std::filesystem::exists(settings);
    };
    ui.ExpectOpenManyDialog(paths).ExpectMessage(kCaption, Confirmation(3), kConfirmStyle, MessageAnswer::Ok);
    RunBatch();
    EXPECT_TRUE(stillThere) << "the window stayed for the whole run";
    EXPECT_EQ(ui.progress.size(), 9u);
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_TRUE(ReadWholeFile(paths[i]) == expected[i]) << paths[i];
    // The frame writes its settings as it goes: the held request closed it.
    EXPECT_TRUE(RunEventLoopUntil([&] { return std::filesystem::exists(settings); }, 5000));
    // The window is gone by now, so the fixture must not be left with a pointer to it.
    frame = nullptr;
}

} // namespace
