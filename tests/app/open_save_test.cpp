// Loading and saving from the window through the file dialogs: the reset
// after a load, what a failed or cancelled load leaves, the save types and
// names, the overwrite question, and a failed save reported with its reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/command_ids.h"
#include "app/filtered_image.h"
#include "tests/app/image_view_window_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/tiff_files.h"

namespace {

constexpr unsigned kWarning = MessageStyle::IconWarning;
constexpr unsigned kQuestion = MessageStyle::YesNo | MessageStyle::IconQuestion;
constexpr const char* kOverwrite =
    "This file exists already. Are you sure you want to overwrite it?\n\nMake sure you have a backup copy!";

// A 24-bit BMP of the image's high bytes: a format the library loads that
// is neither JPEG nor TIFF.
std::string BmpBytes(const ImageBuffer& image)
{
    // BMP rows are padded to a multiple of four bytes, so the stride has to be that padded length.
    // A row of 100 pixels takes 300 bytes and needs no padding.
    const int32_t stride = ImageBuffer::StrideFor(image.width);
    // The 54 bytes are the 14 of the file header and the 40 of the info header. Filling with zeros
    // also sets the fields not written below, among them the compression, where 0 means plain
    // pixels, and any row padding.
    std::string b(54 + size_t(stride) * size_t(image.height), '\0');
    // Writes the low byte first, as BMP wants it: put(10, 54, 4) stores 54, 0, 0, 0 from offset
    // 10.
    const auto put = [&b](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, uint32_t(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(image.width), 4);
    // A positive height says that the rows are stored from the bottom up, which the row index in
    // the loop has to match.
    put(22, uint32_t(image.height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            // Row 0 of the image goes last: in an image 80 rows high it lands in stored row 79,
            // and row 79 lands right after the header.
            const size_t at = 54 + size_t(image.height - 1 - y) * size_t(stride) + 3 * size_t(x);
            // Samples have 16 bits, and the shift keeps the high byte. BMP stores the colours as
            // blue, green, red.
            b[at] = char(image.BlueAt(x, y) >> 8);
            b[at + 1] = char(image.GreenAt(x, y) >> 8);
            b[at + 2] = char(image.RedAt(x, y) >> 8);
        }
    return b;
}

// Gives each test a folder with one good file per format and one file that is no image, then
// drives the window by command ids. The scripted dialogs answer from a queue, so answers and
// expected boxes are queued before the command that brings them up.
class OpenSaveTest : public ImageWindowTest {
protected:
    void SetUp() override
    {
        ImageWindowTest::SetUp();
        FillPattern(photo, 320, 240, 7);
        // Kinds follow the save types: 1 is JPEG, 2 is 8-bit TIFF and 3 is 16-bit TIFF. With kind
        // 1 the Save below writes a JPEG.
        photo.kind = 1;
        ASSERT_TRUE(photo.Save(dir.Path("photo.jpg").c_str(), 0));
        ASSERT_TRUE(photo.WriteTiff16(dir.Path("deep.tif").c_str()));
        WriteWholeFile(dir.Path("flat.tif"), RgbTiff(photo, 8, true, 16).Bytes());
        WriteWholeFile(dir.Path("small.bmp"), BmpBytes(small()));
        WriteWholeFile(dir.Path("notes.txt"), "not an image\n");
        // Has to be taken before any load, while the view still shows the help text; the
        // failed-load test compares against it.
        helpText = Pixels(View());
    }

    // Fills the image on the first call and hands out the same one afterwards, so the caller must
    // not expect a fresh copy.
    const ImageBuffer& small()
    {
        if (!smallImage.valid)
            FillPattern(smallImage, 100, 80, 9);
        return smallImage;
    }

    // Load through the open dialog; `message` is the error a failed load
    // shows. (The commands come as the buttons send them; clicks in quick
    // succession at one place would pair into double-clicks.)
    void Load(const std::string& path, const char* message = nullptr)
    {
        // The dialog comes before the error box in the queue, in the order in which a failed load
        // shows them.
        ui.ExpectOpenDialog(path);
        if (message)
            ui.ExpectMessage("Error", message, kWarning);
        frame->OnCommand(command::kLoad);
        ProcessEvents();
    }

    // Save through the save dialog; the test queues the questions it expects.
    void Save(const std::string& path, int32_t type)
    {
        ui.ExpectSaveDialog(path, type);
        frame->OnCommand(command::kSave);
        ProcessEvents();
    }

    // Needs at least one dialog shown, as back() on an empty container is undefined. The result
    // refers into ui.dialogs, so a test that opens more dialogs should keep a copy.
    const ScriptedUi::Dialog& LastDialog() { return ui.dialogs.back(); }

    // Gives the frame an alternative (a copy of the original) and shows it.
    void AddAlternative()
    {
        // Nothing here deletes the entry; the raw pointer is handed to the frame's list.
        auto* entry = new FilteredImage;
        entry->image.CopyRegion(frame->original, 0, 0, frame->original.width, frame->original.height);
        entry->image.kind = frame->original.kind;
        entry->params = frame->params;
        frame->alternatives.Add(entry);
        // The newest entry is the last one, at count - 1. A selection of -1 stands for the
        // original, as after a load.
        frame->selection = frame->alternatives.count - 1;
    }

    // Returns nine flags, the seven of toolBar first and then the two of editBar, the order in
    // which kWithImage and kWithout are written. Button numbers start at 1 here.
    std::vector<int> ToolStates()
    {
        std::vector<int> s;
        for (int i = 1; i <= 7; ++i)
            s.push_back(frame->toolBar->GetButton(i)->enabled);
        for (int i = 1; i <= 2; ++i)
            s.push_back(frame->editBar->GetButton(i)->enabled);
        return s;
    }

    ImageBuffer photo;
    ImageBuffer smallImage;
    std::vector<ColorRef> helpText; // the view as it shows the help text
};

const std::vector<int> kWithImage{1, 1, 1, 1, 1, 1, 1, 1, 1};
// Without an image only buttons 1, 3 and 7 of toolBar stay enabled, and both of editBar are off.
const std::vector<int> kWithout{1, 0, 1, 0, 0, 0, 1, 0, 0};

TEST_F(OpenSaveTest, TheOpenDialogAsksForOneJpegOrTiffFile)
{
    // A name left from before makes the two checks at the end mean something: it must neither be
    // proposed nor survive the dialog.
    frame->fileNameBuffer = "/somewhere/before.jpg";
    ui.ExpectOpenDialog("");
    ClickButton(frame->toolBar, 1);
    // Has to stop the test if no dialog came up, because LastDialog() may not be called then.
    ASSERT_EQ(ui.dialogs.size(), 1u);
    const ScriptedUi::Dialog& d = LastDialog();
    EXPECT_EQ(d.kind, ScriptedUi::DialogKind::Open);
    EXPECT_EQ(d.owner, frame) << "owned by the main window";
    EXPECT_EQ(d.request.title, "Select file to open");
    ASSERT_EQ(d.request.types.size(), 1u);
    EXPECT_EQ(d.request.types[0].description, "JPEG or TIFF files (*.JPG, *.TIF)");
    EXPECT_EQ(d.request.types[0].patterns, (std::vector<std::string>{"*.JPG", "*.TIF"}));
    EXPECT_EQ(d.request.proposedName, "");
    EXPECT_EQ(frame->fileNameBuffer, "") << "the open dialog clears the buffer first";
}

// A load puts the new image in the view with a fresh preview at its corner,
// whatever was shown before.
TEST_F(OpenSaveTest, ALoadResetsTheListThePreviewAndTheZoom)
{
    // The order of the rows matters. A BMP does not set the kind, so small.bmp expects the 3 left
    // by the 16-bit TIFF loaded just before it; in a new window the same file leaves 0.
    const struct {
        const char* what;
        const char* file;
        int32_t width, height, kind;
    } cases[] = {
        {"a JPEG", "photo.jpg", 320, 240, 1},
        {"an 8-bit TIFF", "flat.tif", 320, 240, 2},
        {"a 16-bit TIFF", "deep.tif", 320, 240, 3},
        {"an image smaller than the square", "small.bmp", 100, 80, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second round on there is an image, so an alternative, a smaller zoom and a
        // click in the view give the next load something to reset. The first round loads into an
        // empty window.
        if (frame->original.valid) {
            AddAlternative();
            frame->OnCommand(command::kZoomOut);
            PressAndRelease({60, 60});
        }
        // Counts are compared as differences, because ui keeps adding up over all rounds.
        const int waits = ui.waitsBegun;
        Load(dir.Path(c.file));
        const MainFrame& f = *frame;
        ASSERT_TRUE(f.original.valid);
        EXPECT_EQ(f.original.width, c.width);
        EXPECT_EQ(f.original.height, c.height);
        EXPECT_EQ(f.original.kind, c.kind);
        EXPECT_EQ(f.alternatives.count, 0);
        EXPECT_EQ(f.selection, -1);
        EXPECT_EQ(f.zoom, 1.0);
        EXPECT_EQ(f.previewRect, (PreviewRect{0, 0, 150, 150})) << "not fitted to the image until a drag";
        EXPECT_EQ(f.previewCrop.width, 150);
        EXPECT_EQ(f.previewCrop.height, 150);
        EXPECT_EQ(f.previewSharpened.width, 150);
        // The point (120, 100) lies inside the 320 x 240 images but past both edges of the 100 x
        // 80 one, where the 150 x 150 crop has no image under it.
        EXPECT_EQ(f.previewCrop.RedAt(120, 100), c.width < 150 ? 0 : f.original.RedAt(120, 100))
            << "zeros beyond a small image";
        EXPECT_EQ(f.fileNameBuffer, dir.Path(c.file));
        EXPECT_EQ(ToolStates(), kWithImage);
        EXPECT_EQ(ui.waitsBegun, waits + 1) << "loading shows the wait cursor";
        // At zoom 1.0 a view pixel is an image pixel, and (50, 70) lies inside even the smallest
        // image.
        EXPECT_EQ(View().ClientSurface().Pixel(50, 70), ShownColour(f.original, 50, 70));
        // What is on the surface must equal a complete repaint, so nothing of the previous picture
        // may be left behind.
        EXPECT_EQ(Pixels(View()), FreshPaint(View()));
    }
}

// A load that fails gives up the image and its alternatives: the window is
// as it was at the start.
TEST_F(OpenSaveTest, AFailedLoadSaysWhyAndLeavesNoImage)
{
    std::string truncated = ReadWholeFile(dir.Path("photo.jpg"));
    // Half the file keeps the start by which a JPEG is recognised. The load therefore gets past
    // the type check and fails in decoding, with a different message from that for notes.txt.
    truncated.resize(truncated.size() / 2);
    WriteWholeFile(dir.Path("cut.jpg"), truncated);
    const struct {
        const char* what;
        std::string path;
        const char* message;
    } cases[] = {
        {"not an image", dir.Path("notes.txt"), "Unknown image type"},
        {"gone", dir.Path("gone.jpg"), "Unknown image type"},
        {"a JPEG cut short", dir.Path("cut.jpg"), "Unsupported format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from a good image with an alternative, since the failed load must have
        // something to give up.
        Load(dir.Path("photo.jpg"));
        AddAlternative();
        Load(c.path, c.message);
        EXPECT_FALSE(frame->original.valid);
        EXPECT_EQ(frame->alternatives.count, 0);
        EXPECT_EQ(frame->selection, -1);
        EXPECT_FALSE(frame->previewCrop.valid);
        EXPECT_EQ(ToolStates(), kWithout);
        EXPECT_EQ(Pixels(View()), helpText) << "the help text is back";
        EXPECT_EQ(ui.owners.back(), frame);
        // The wait cursor begun for the load has to be ended on the failing path as well.
        EXPECT_EQ(ui.WaitDepth(), 0);
    }
}

TEST_F(OpenSaveTest, ACancelledOpenKeepsTheImageAndItsAlternatives)
{
    Load("");
    EXPECT_EQ(ToolStates(), kWithout);
    Load(dir.Path("photo.jpg"));
    AddAlternative();
    frame->OnCommand(command::kZoomOut);
    // Taken after the good load, which shows the wait cursor itself, so that only the cancelled
    // open is measured.
    const int waits = ui.waitsBegun;
    Load("");
    EXPECT_TRUE(frame->original.valid);
    EXPECT_EQ(frame->alternatives.count, 1);
    EXPECT_EQ(frame->selection, 0);
    // One step out from 1.0, made before the cancel, is still in force.
    EXPECT_EQ(frame->zoom, 0.6666666666666666);
    EXPECT_EQ(ToolStates(), kWithImage);
    // The dialog clears the buffer before it asks, so a cancel loses the file name although the
    // image stays.
    EXPECT_EQ(frame->fileNameBuffer, "");
    EXPECT_EQ(ui.waitsBegun, waits) << "nothing was loaded";
}

TEST_F(OpenSaveTest, TheSaveNameMustEndInTheChosenTypesExtension)
{
    Load(dir.Path("deep.tif"));
    // Gives the name a.b/out a dot that belongs to the folder. It must not be taken for the start
    // of an extension.
    std::filesystem::create_directory(dir.Path("a.b"));
    // Case does not count and the last dot decides, so eight.Tif and two.dots.jpg pass. The longer
    // spellings .jpeg and .tiff are refused, as is a name without an extension.
    const struct {
        const char* name;
        int32_t type;
        bool saved;
        int32_t kindAfter; // of the file read back
    } cases[] = {
        {"out.jpeg", 1, false, 0},  {"out.tiff", 2, false, 0},     {"out.tiff", 3, false, 0},
        {"out.JPG", 2, false, 0},   {"out.JPG", 3, false, 0},      {"out", 1, false, 0},
        {"a.b/out", 1, false, 0},   {"out.", 2, false, 0},         {"eight.Tif", 2, true, 2},
        {"sixteen.Tif", 3, true, 3}, {"two.dots.jpg", 1, true, 1}, {"upper.JPG", 1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as type " + std::to_string(c.type));
        const std::string path = dir.Path(c.name);
        // Read anew in each round, because an accepted save changes the original's kind. It starts
        // at 3, becomes 2 with eight.Tif, and so the dialog for sixteen.Tif is preset to 2.
        const int32_t kindBefore = frame->original.kind;
        if (!c.saved)
            ui.ExpectMessage("Error", "Inconsistent file extension", kWarning);
        Save(path, c.type);
        // The buffer takes the chosen name even when the save is then refused.
        EXPECT_EQ(frame->fileNameBuffer, path);
        EXPECT_EQ(LastDialog().request.typeIndex, kindBefore) << "preset from the original's kind";
        if (!c.saved) {
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_EQ(frame->original.kind, kindBefore) << "a refused name changes nothing";
            continue;
        }
        EXPECT_EQ(frame->original.kind, c.type);
        // The file is read back into a separate image, so the kind comes from what was written and
        // not from the frame.
        ImageBuffer back;
        std::string error;
        ASSERT_TRUE(back.Load(path.c_str(), error)) << error;
        EXPECT_EQ(back.kind, c.kindAfter);
        // Only the 16-bit TIFF can be compared sample by sample; the other two types store 8 bits.
        if (c.kindAfter == 3) {
            EXPECT_TRUE(SamePlanes(back, frame->original)) << "16 bits a sample, exactly";
        }
        EXPECT_EQ(TemporariesIn(dir.path()), 0u);
    }
}

TEST_F(OpenSaveTest, TheSaveDialogProposesTheLastPathAndTheOriginalsKind)
{
    // The lambda's return type is deduced as a value, so each answer is a copy that later dialogs
    // cannot change.
    const auto saveDialog = [this](const std::string& answer, int32_t type) {
        Save(answer, type);
        return LastDialog();
    };

    Load(dir.Path("deep.tif"));
    ScriptedUi::Dialog d = saveDialog("", 1);
    EXPECT_EQ(d.kind, ScriptedUi::DialogKind::Save);
    EXPECT_EQ(d.owner, frame);
    EXPECT_EQ(d.request.title, "Save file as");
    ASSERT_EQ(d.request.types.size(), 3u);
    const char* descriptions[] = {"JPEG file", "8 bit TIFF file", "16 bit TIFF file"};
    const char* patterns[] = {"*.JPG", "*.TIF", "*.TIF"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.request.types[i].description, descriptions[i]);
        EXPECT_EQ(d.request.types[i].patterns, std::vector<std::string>{patterns[i]});
    }
    EXPECT_EQ(d.request.typeIndex, 3) << "a 16-bit TIFF";
    EXPECT_EQ(d.request.proposedName, dir.Path("deep.tif"));
    EXPECT_EQ(frame->fileNameBuffer, dir.Path("deep.tif")) << "a cancelled save keeps the buffer";

    // Saving an alternative changes its kind only.
    AddAlternative();
    // The alternative has to start as 3, or the change to 2 below would show nothing.
    ASSERT_EQ(frame->alternatives.Get(0)->image.kind, 3);
    Save(dir.Path("alternative.tif"), 2);
    EXPECT_EQ(frame->alternatives.Get(0)->image.kind, 2);
    EXPECT_EQ(frame->original.kind, 3);
    d = saveDialog("", 1);
    EXPECT_EQ(d.request.typeIndex, 3) << "still the original's kind while the alternative is shown";
    EXPECT_EQ(d.request.proposedName, dir.Path("alternative.tif"));
    ImageBuffer back;
    std::string error;
    ASSERT_TRUE(back.Load(dir.Path("alternative.tif").c_str(), error));
    EXPECT_EQ(back.kind, 2) << "the alternative was written as 8-bit TIFF";

    // An image of another format, first in a new window, has a kind of its own.
    Close();
    // The new window is needed because a BMP leaves the kind as it was: in the old window the
    // original would keep its 3 and the fallback to JPEG would not be reached.
    Open();
    Load(dir.Path("small.bmp"));
    EXPECT_EQ(frame->original.kind, 0);
    d = saveDialog("", 1);
    EXPECT_EQ(d.request.typeIndex, 1) << "JPEG for a kind that is none of the three";

    // After a paste: the path last opened or saved, and the JPEG type (a
    // pasted picture has kind 1). A copy of the 16-bit photo, pasted back.
    Load(dir.Path("deep.tif"));
    frame->OnCommand(command::kCopy);
    // The paste replaces the original, whose kind falls from 3 to 1, but leaves the file name
    // buffer alone.
    frame->OnCommand(command::kPaste);
    EXPECT_EQ(frame->original.kind, 1);
    d = saveDialog("", 3);
    EXPECT_EQ(d.request.typeIndex, 1);
    EXPECT_EQ(d.request.proposedName, dir.Path("deep.tif"));

    // After a cancelled open the buffer is empty, and so is the proposal.
    Load("");
    d = saveDialog("", 1);
    EXPECT_EQ(d.request.proposedName, "");
}

// The question comes whenever the name is taken, also by a file that cannot
// be read and by a link to nothing; only Yes replaces it.
TEST_F(OpenSaveTest, AnExistingNameIsReplacedOnlyAfterYes)
{
    Load(dir.Path("photo.jpg"));
    const std::string old = "the user's old file";
    const struct {
        const char* what;
        const char* name;
        std::function<void(const std::string&)> make;
        // Also tells whether make leaves anything at the path, which the lstat below confirms.
        bool asked;
        const char* failure; // why the save fails after Yes, if it does
    } cases[] = {
        {"a new name", "new.jpg", [](const std::string&) {}, false, nullptr},
        {"a file", "taken.jpg", [&](const std::string& p) { WriteWholeFile(p, old); }, true, nullptr},
        {"a file no one may read", "locked.jpg",
         [&](const std::string& p) {
             WriteWholeFile(p, old);
             // Mode 0200 leaves the owner only the right to write, so a test for existence that
             // opened the file for reading could take it for missing.
             chmod(p.c_str(), 0200);
         },
         true, nullptr},
        // The save follows the link, and there is nothing to replace.
        {"a link to nothing", "dangling.jpg",
         [&](const std::string& p) { ASSERT_EQ(symlink((p + ".nowhere").c_str(), p.c_str()), 0); }, true,
         "No such file or directory"},
    };
    for (int answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (answer == MessageAnswer::Yes ? ", Yes" : ", No"));
            const std::string path = dir.Path(c.name);
            // Clears what the round with No left. For the link it removes the link itself, without
            // which symlink would fail because the name is taken.
            std::filesystem::remove(path);
            c.make(path);
            struct stat before {};
            // It has to be lstat: stat follows the link, finds no target and would report the name
            // as free.
            const bool existed = lstat(path.c_str(), &before) == 0;
            EXPECT_EQ(existed, c.asked);
            if (c.asked)
                ui.ExpectMessage("Confirmation", kOverwrite, kQuestion, answer);
            // The save goes ahead when there was no question or the answer was Yes; only then is
            // there a wait cursor or a failure to expect.
            const bool tried = !c.asked || answer == MessageAnswer::Yes;
            if (tried && c.failure)
                ui.ExpectMessage("Error", std::string("The image could not be saved\n\n") + c.failure, kWarning);
            const int waits = ui.waitsBegun;
            Save(path, 1);
            EXPECT_EQ(ui.waitsBegun, waits + (tried ? 1 : 0));
            if (tried && !c.failure) {
                // Makes the file readable for the load, whatever mode the replaced file passed on.
                chmod(path.c_str(), 0600);
                ImageBuffer back;
                std::string error;
                EXPECT_TRUE(back.Load(path.c_str(), error)) << error;
                // What follows is for names that must be untouched: those answered with No, and
                // the link whose save fails. All of them existed, so before is filled in.
                continue;
            }
            struct stat after {};
            ASSERT_EQ(lstat(path.c_str(), &after), 0);
            // A replacement by renaming would give another inode, and writing in place would move
            // the modification time.
            EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, untouched";
            EXPECT_EQ(after.st_mtime, before.st_mtime);
            // A link is not a regular file and is skipped here, as it has no target to read.
            if (S_ISREG(after.st_mode)) {
                chmod(path.c_str(), 0600);
                EXPECT_EQ(ReadWholeFile(path), old);
            }
        }
    }
}

// A save that fails says so and why, and the file that was there stays as
// it was. The tests run as root, where permissions make no write fail: a
// write-size limit in a child stands for a full disk.
TEST_F(OpenSaveTest, AFailedSaveSaysWhyAndLeavesTheOldFileWhole)
{
    Load(dir.Path("deep.tif"));
    const std::string old = dir.Path("old.tif");
    const std::string oldBytes(3000, 'x');
    WriteWholeFile(old, oldBytes);
    std::filesystem::create_directory(dir.Path("folder.tif"));

    // Where exists is set, the overwrite question comes before the error. The reasons are the
    // system's own texts for the error codes.
    const struct {
        const char* what;
        std::string path;
        bool exists;
        const char* reason;
    } plain[] = {
        {"a missing folder", dir.Path("no/such/out.tif"), false, "No such file or directory"},
        {"a folder of that name", dir.Path("folder.tif"), true, "Is a directory"},
    };
    for (const auto& c : plain) {
        SCOPED_TRACE(c.what);
        if (c.exists)
            ui.ExpectMessage("Confirmation", kOverwrite, kQuestion, MessageAnswer::Yes);
        ui.ExpectMessage("Error", std::string("The image could not be saved\n\n") + c.reason, kWarning);
        Save(c.path, 3);
        EXPECT_EQ(ui.owners.back(), frame);
        EXPECT_EQ(ui.WaitDepth(), 0);
    }

    // The child answers 0 when the box said exactly this.
    const std::string expected = "The image could not be saved\n\nFile too large";
    // The samples of a 320 x 240 image with three colours at two bytes take 460800 bytes
    // uncompressed, far above the 65536 allowed, so the write breaks off partway. A failed
    // expectation in the child would not reach this process, so the result comes back as a number:
    // 1 for a missing or different text, 2 for a wrong caption or style.
    const int code = InChildWritingAtMost(64 * 1024, [&] {
        ui.ExpectSaveDialog(old, 3);
        ui.ExpectMessage("Confirmation", kOverwrite, kQuestion, MessageAnswer::Yes);
        ui.ExpectMessage("Error", expected, kWarning);
        frame->SaveImage();
        // The test for empty has to come first, as back() needs an element.
        if (ui.shown.empty() || ui.shown.back().text != expected)
            return 1;
        return ui.shown.back().caption == "Error" && ui.shown.back().style == kWarning ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadWholeFile(old), oldBytes) << "byte for byte";
    // The partly written file must not be left in the folder either.
    EXPECT_EQ(TemporariesIn(dir.path()), 0u);
}

TEST_F(OpenSaveTest, TheImageCommandsFollowWhetherThereIsAnImage)
{
    // The steps form a chain, each starting from the state the one before left. A cancel must
    // repeat that state, so it is tried at the start, after a good load and after a failed one.
    const struct {
        const char* what;
        std::string answer;
        const char* message;
        std::vector<int> after;
    } steps[] = {
        {"a cancel at the start", "", nullptr, kWithout},
        {"a good load", dir.Path("photo.jpg"), nullptr, kWithImage},
        {"a cancel with an image", "", nullptr, kWithImage},
        {"a failed load", dir.Path("notes.txt"), "Unknown image type", kWithout},
        {"a cancel without an image", "", nullptr, kWithout},
        {"a good load again", dir.Path("deep.tif"), nullptr, kWithImage},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        Load(s.answer, s.message);
        EXPECT_EQ(ToolStates(), s.after);
    }
}

} // namespace
