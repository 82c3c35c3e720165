// Tessvale: sharpens photographs. With a "file=" tag on the command line it
// runs without a window; otherwise it opens the main window.

#include "app/command_line.h"
#include "app/main_app.h"
#include "foundation/string_cache.h"
#include "platform/string_resources.h"
#include "platform/ui.h"
#include "resources/program_resources.h"

int main(int argc, char** argv)
{
    InstallProgramResources();
    TheStringCache().SetLoader(LoadStringResource);

    // The raw command line is rebuilt before any Qt object exists.
    const std::string raw = RawCommandLine(argc, argv);
    if (IsCommandLineMode(raw)) {
        std::unique_ptr<Ui> ui = MakeUiForThisSession();
        return RunCommandLine(raw, *ui);
    }
    return RunWindowMode();
}
