// Batch processing in the real program on a real X server: the batch
// button, two photos chosen in the file dialog, the confirmation, the
// progress box over the main window saying which file it is at while the
// run goes, and both files sharpened afterwards; a close request during the
// run ends the program only once the run is done.

#include "tests/xsession/xsession.h"

#include <X11/keysym.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/xwindow/batch_expected.h"
#include "tests/xwindow/dialog_entry.h"
#include "tests/xwindow/main_window_geometry.h"

using namespace xs;

namespace {

// Where the stamp stands in the capture, pixel for pixel.
std::optional<Point> Find(const RgbImage& in, const RgbImage& stamp)
{
    if (stamp.Empty())
        return std::nullopt;
    auto same = [&](int x, int y) {
        for (int j = 0; j < stamp.height; ++j)
            for (int i = 0; i < stamp.width; ++i)
                if (!(in.At(x + i, y + j) == stamp.At(i, j)))
                    return false;
        return true;
    };
    for (int y = 0; y + stamp.height <= in.height; ++y)
        for (int x = 0; x + stamp.width <= in.width; ++x)
            if (same(x, y))
                return Point{x, y};
    return std::nullopt;
}

class RealBatchTest : public XSessionTest {
protected:
    // Two photos in the work folder, and what each holds once sharpened.
    void MakePhotos()
    {
        for (const std::string& name : names) {
            const std::string path = work.Path(name);
            ASSERT_TRUE(batch_expected::WriteJpeg(path, 4000, 3000, uint32_t(paths.size() + 1)));
            paths.push_back(path);
            expected.push_back(batch_expected::SharpenedFile(path, scratch.Path("made.jpg")));
            ASSERT_FALSE(expected.back().empty());
        }
    }

    // Presses Return in a message box until it goes. Qt drops keys that
    // reach a box before it has taken the keyboard (which it does itself, a
    // moment after it appears): the focus is given as a window manager
    // would, and Return pressed again while the box is still up a while later.
    bool ConfirmBox(const TopWindow& box)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!X().Focus(box.id))
                break;
            X().PressKey(XK_Return);
            if (X().WaitForWindowGone(box.id, std::chrono::milliseconds(5000)))
                return true;
        }
        ADD_FAILURE() << "the box '" << box.title << "' stays";
        return false;
    }

    // Clicks the batch button, chooses both photos in the dialog by their
    // names and confirms; answers the main window.
    std::optional<TopWindow> StartBatch(ProgramRun& run)
    {
        const auto window = X().WaitForWindow(kMainTitle);
        EXPECT_TRUE(window) << run.Stderr();
        if (!window)
            return std::nullopt;
        X().Click(ToolButton(window->geometry, 7));
        const auto dialog = X().WaitForWindow("Select files to batch process");
        EXPECT_TRUE(dialog) << run.Stderr();
        if (!dialog)
            return std::nullopt;
        // Both names, quoted; a picture of the dialog once it has drawn
        // itself, for a person.
        const std::string both = "\"" + names[0] + "\" \"" + names[1] + "\"";
        if (!EnterIntoDialog(X(), *dialog, both, [&] { SaveScreen("dialog"); })) {
            ADD_FAILURE() << "the dialog '" << dialog->title << "' stays";
            return std::nullopt;
        }
        const auto confirmation = X().WaitForWindow("Batch process images");
        EXPECT_TRUE(confirmation) << run.Stderr();
        if (!confirmation)
            return std::nullopt;
        known = X().TopLevelWindows();
        if (!ConfirmBox(*confirmation))
            return std::nullopt;
        return window;
    }

    // The progress box, once it is up: a new window at the main window's
    // client origin.
    std::optional<TopWindow> WaitForBox(const TopWindow& main)
    {
        const Point origin = main.geometry.At(0, 0);
        std::optional<TopWindow> box;
        const bool up = WaitUntil([&] {
            for (const TopWindow& w : X().TopLevelWindows()) {
                bool old = false;
                for (const TopWindow& k : known)
                    old = old || k.id == w.id;
                if (!old && w.geometry.x == origin.x && w.geometry.y == origin.y)
                    box = w;
            }
            return box.has_value();
        });
        EXPECT_TRUE(up) << "no box at the main window's client origin";
        return box;
    }

    // Watches the box until it goes; answers the texts seen, "<file> <step>".
    std::set<std::string> WatchBox(const TopWindow& box)
    {
        std::vector<RgbImage> lines, steps;
        for (size_t i = 0; i < paths.size(); ++i)
            lines.push_back(batch_expected::BoxText("Processing file " + std::to_string(i + 1) + " - 2 ('" +
                                                    paths[i] + "')"));
        const std::vector<std::string> stepNames = {"Opening", "Sharpening", "Saving"};
        for (const std::string& s : stepNames)
            steps.push_back(batch_expected::BoxText(s));
        std::set<std::string> seen;
        WaitUntil(
            [&] {
                const RgbImage shot = X().Capture(box.geometry);
                for (size_t i = 0; i < lines.size(); ++i) {
                    const auto line = Find(shot, lines[i]);
                    if (!line)
                        continue;
                    for (size_t s = 0; s < steps.size(); ++s) {
                        const auto step = Find(shot, steps[s]);
                        if (step && step->y > line->y) {
                            const std::string text = std::to_string(i + 1) + " " + stepNames[s];
                            if (seen.insert(text).second && seen.size() == 1)
                                SaveCapture(X().CaptureScreen(), "progress-box");
                        }
                    }
                }
                return !X().Geometry(box.id).has_value();
            },
            std::chrono::seconds(60));
        return seen;
    }

    const std::vector<std::string> names = {"one.jpg", "TWO.JPG"};
    TempDir work;
    TempDir scratch; // outside the folder the dialog lists
    std::vector<std::string> paths, expected;
    std::vector<TopWindow> known;
};

TEST_F(RealBatchTest, TwoChosenPhotosAreSharpenedWhileTheBoxSaysWhichFileItIsAt)
{
    MakePhotos();
    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = StartBatch(run);
    ASSERT_TRUE(window);
    const auto box = WaitForBox(*window);
    ASSERT_TRUE(box);
    EXPECT_LT(box->geometry.width, window->geometry.width);
    const std::set<std::string> seen = WatchBox(*box);
    EXPECT_FALSE(seen.empty()) << "a capture shows the box's text, as drawn";
    EXPECT_FALSE(X().Geometry(box->id).has_value()) << "the box goes at the end";

    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(paths[i]) == expected[i]; })) << paths[i];
    SaveScreen("after-run");
    ASSERT_TRUE(X().Close(window->id));
    const ExitStatus status = run.Finish();
    EXPECT_TRUE(status.ExitedWith(0)) << status.Describe() << "\n" << run.Stderr();
}

TEST_F(RealBatchTest, ACloseRequestDuringTheRunEndsTheProgramOnceTheRunIsDone)
{
    MakePhotos();
    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = StartBatch(run);
    ASSERT_TRUE(window);
    const auto box = WaitForBox(*window);
    ASSERT_TRUE(box);
    ASSERT_TRUE(X().Close(window->id));
    const ExitStatus status = run.Finish();
    EXPECT_TRUE(status.ExitedWith(0)) << status.Describe() << "\n" << run.Stderr();
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_TRUE(ReadWholeFile(paths[i]) == expected[i]) << "the run went on to its end: " << paths[i];
    EXPECT_FALSE(ReadWholeFile(work.Path("TessvaleSettings.txt")).empty()) << "closed as usual";
}

} // namespace
