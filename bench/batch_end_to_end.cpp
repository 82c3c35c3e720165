// End-to-end cost of a batch run from the window, against the command
// line's sharpening of one file: a batch over N camera-sized photos should
// take about N times the command line's run on one (the program started, the
// photo loaded, sharpened at the defaults and saved), and its peak memory
// should be that of one file, whatever N.
//
// Each run is a process of its own, so that its peak memory is its own. The
// batch runs in the real main window, with its real progress box, on the
// display QT_QPA_PLATFORM and DISPLAY name (offscreen by default; under
// Xvfb with QT_QPA_PLATFORM=xcb every text goes to the X server and is waited
// for); only the file dialog and the confirmation are answered by the bench.
// The same batch with a progress box that draws nothing gives the box's
// share, and a run of texts alone the cost of one.
//
// The photos are those of cli_end_to_end (made from a real photograph):
//
//   apt-get install mate-backgrounds
//   batch_end_to_end [--photo PATH] [--width W] [--height H] [--files N] [--runs R]
//   QT_QPA_PLATFORM=xcb DISPLAY=:151 batch_end_to_end ...   (with Xvfb :151 running)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_frame.h"
#include "app/command_ids.h"
#include "bench/child_process.h"
#include "bench/real_photo.h"
#include "engine/parallel_rows.h"
#include "foundation/string_cache.h"
#include "platform/application.h"
#include "platform/string_resources.h"
#include "platform/ui.h"
#include "resources/program_resources.h"
#include "toolkit/drawing_resources.h"

namespace {

struct Measure {
    double seconds = 0;      // of the whole process
    double workSeconds = 0;  // of the run itself, as the child reports it
    long peakKiB = 0;
    int exitCode = -1;
};

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs a process; a child of this program reports the seconds of its own
// work on its standard output.
Measure RunProcess(const std::vector<std::string>& args)
{
    const ChildRun run = RunChild(args, ChildOutput::Collected);
    Measure m;
    m.seconds = run.seconds;
    m.workSeconds = run.output.empty() ? run.seconds : std::strtod(run.output.c_str(), nullptr);
    m.peakKiB = run.peakKiB;
    m.exitCode = run.exitCode;
    return m;
}

Measure Best(const std::vector<std::string>& args, int runs, const std::string& restoreFrom = "",
             const std::vector<std::string>& restoreTo = {})
{
    Measure best;
    best.seconds = best.workSeconds = 1e30;
    for (int i = 0; i < runs; ++i) {
        // Every run starts from the untouched photos.
        for (const std::string& to : restoreTo)
            std::filesystem::copy_file(restoreFrom, to, std::filesystem::copy_options::overwrite_existing);
        const Measure m = RunProcess(args);
        if (m.exitCode != 0) {
            std::fprintf(stderr, "run failed (exit %d): %s %s\n", m.exitCode, args[0].c_str(), args[1].c_str());
            std::exit(1);
        }
        best.seconds = std::min(best.seconds, m.seconds);
        best.workSeconds = std::min(best.workSeconds, m.workSeconds);
        best.peakKiB = std::max(best.peakKiB, m.peakKiB);
        best.exitCode = 0;
    }
    return best;
}

// The desktop's own services, but the file dialog answers the bench's files
// and every question is answered OK; the progress box draws or does nothing.
class BenchUi : public Ui {
public:
    BenchUi(std::vector<std::string> files, bool drawBox)
        : desktop(MakeQtUi()), files(std::move(files)), drawBox(drawBox)
    {
    }

    int ShowMessage(Window*, const std::string& caption, const std::string& text, unsigned) override
    {
        if (text.rfind("These files", 0) == 0)
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return MessageAnswer::Ok;
    }
    void BeginWait() override { desktop->BeginWait(); }
    void EndWait() override { desktop->EndWait(); }
    bool ChooseFilesToOpen(Window*, const FileDialogRequest&, std::vector<std::string>& paths) override
    {
        paths = files;
        return true;
    }
    void ShowProgress(Window* owner, const std::string& text) override
    {
        ++texts;
        if (drawBox)
            desktop->ShowProgress(owner, text);
    }
    void CloseProgress() override { desktop->CloseProgress(); }

    std::unique_ptr<Ui> desktop;
    std::vector<std::string> files;
    bool drawBox;
    int texts = 0;
};

// The main window, made as the program makes it, in `folder` (its settings
// file goes there).
struct Program {
    explicit Program(BenchUi& ui)
    {
        InstallProgramResources();
        TheStringCache().SetLoader(LoadStringResource);
        const int rgb[3] = {192, 192, 192};
        GuiResourcesInit(rgb, 0, "");
        application = std::make_unique<Application>();
        frame = new MainFrame(ui);
        frame->CreateMainWindow();
        frame->ShowWindow(kSwShowNormal);
        for (int i = 0; i < 20; ++i)
            Application::ProcessPendingEvents();
    }
    ~Program()
    {
        frame->DestroyWindow();
        Application::ProcessPendingEvents();
        application.reset();
        GuiResourcesShutdown();
    }
    std::unique_ptr<Application> application;
    MainFrame* frame = nullptr;
};

// Child: one batch over the files, through the command as a click sends it.
int RunBatch(bool drawBox, const std::string& folder, const std::vector<std::string>& files)
{
    if (chdir(folder.c_str()) != 0)
        return 1;
    BenchUi ui(files, drawBox);
    Program program(ui);
    const double start = Now();
    program.frame->SendCommand(command::kBatch);
    const double seconds = Now() - start;
    std::printf("%.6f\n", seconds);
    return ui.texts == 3 * int(files.size()) ? 0 : 1;
}

// Child: texts alone, each put on the screen; reports seconds per text.
int RunTexts(const std::string& folder, const std::string& path, int count)
{
    if (chdir(folder.c_str()) != 0)
        return 1;
    BenchUi ui({}, true);
    Program program(ui);
    const double start = Now();
    for (int i = 1; i <= count; ++i)
        ui.ShowProgress(program.frame, "Processing file " + std::to_string(i) + " - " + std::to_string(count) +
                                           " ('" + path + "')\nSharpening");
    const double seconds = (Now() - start) / count;
    ui.CloseProgress();
    std::printf("%.9f\n", seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && (std::strcmp(argv[1], "--batch") == 0 || std::strcmp(argv[1], "--batch-no-box") == 0))
        return RunBatch(std::strcmp(argv[1], "--batch") == 0, argv[2],
                        std::vector<std::string>(argv + 3, argv + argc));
    if (argc == 5 && std::strcmp(argv[1], "--texts") == 0)
        return RunTexts(argv[2], argv[3], std::atoi(argv[4]));

    std::string photo = kRealPhoto;
    std::string width = "6000", height = "4000";
    int files = 4, runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--photo") == 0)
            photo = argv[i + 1];
        else if (std::strcmp(argv[i], "--width") == 0)
            width = argv[i + 1];
        else if (std::strcmp(argv[i], "--height") == 0)
            height = argv[i + 1];
        else if (std::strcmp(argv[i], "--files") == 0)
            files = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }

    char folderTemplate[] = "/tmp/tessvale-batch-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    const Measure made = RunProcess({CLI_END_TO_END_BINARY, "--make", folder, "--photo", photo, "--width", width,
                                     "--height", height});
    if (made.exitCode != 0) {
        std::fprintf(stderr, "cannot make the photos from %s (apt-get install mate-backgrounds, or --photo)\n",
                     photo.c_str());
        std::filesystem::remove_all(folder);
        return 1;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // Without a desktop to show the window on, the runs go headless rather
    // than fail one after the other.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("%s x %s photos from %s, %d files a batch, best of %d runs, %d processors usable, platform %s\n",
                width.c_str(), height.c_str(), photo.c_str(), files, runs, UsableProcessors(),
                platform ? platform : "(default)");
    std::printf("%-62s %9s %9s %10s\n", "run", "seconds", "x 1 CLI", "peak MiB");

    const struct {
        const char* name;
        const char* file;
    } inputs[] = {
        {"progressive JPEG q100", "progressive.jpg"},
        {"16-bit TIFF", "deep.tif"},
    };
    // The window and its libraries before any photo: what a batch adds is
    // measured against this.
    const Measure window = Best({self, "--batch", folder}, runs);
    std::printf("%-62s %9s %9s %10.1f\n", "the window alone, no files", "", "", window.peakKiB / 1024.0);
    for (const auto& input : inputs) {
        const std::string source = folder + "/" + input.file;
        const std::string out = folder + "/cli-" + std::string(input.file);
        const Measure cli = Best({TESSVALE_BINARY, "file=" + source + ";save=" + out}, runs);
        auto row = [&](const std::string& what, const Measure& m, double perCli) {
            std::printf("%-62s %9.3f %9.2f %10.1f\n", (std::string(input.name) + ", " + what).c_str(), m.workSeconds,
                        m.workSeconds / perCli, m.peakKiB / 1024.0);
        };
        row("command line, one file", cli, cli.seconds);
        for (int n : {1, files}) {
            std::vector<std::string> copies;
            for (int i = 0; i < n; ++i)
                copies.push_back(folder + "/batch-" + std::to_string(i) + "-" + input.file);
            std::vector<std::string> batchArgs = {self, "--batch", folder};
            batchArgs.insert(batchArgs.end(), copies.begin(), copies.end());
            std::vector<std::string> quietArgs = batchArgs;
            quietArgs[1] = "--batch-no-box";
            const Measure batch = Best(batchArgs, runs, source, copies);
            const Measure quiet = Best(quietArgs, runs, source, copies);
            const std::string count = std::to_string(n) + (n == 1 ? " file" : " files");
            row("batch of " + count, batch, n * cli.seconds);
            row("batch of " + count + ", box drawing nothing", quiet, n * cli.seconds);
            for (const std::string& c : copies)
                std::filesystem::remove(c);
        }
    }
    const Measure texts = Best({self, "--texts", folder, folder + "/batch-0-progressive.jpg", "200"}, runs);
    std::printf("one progress text on the screen: %.3f ms (best of %d runs of 200)\n", texts.workSeconds * 1e3, runs);

    std::filesystem::remove_all(folder);
    return 0;
}
