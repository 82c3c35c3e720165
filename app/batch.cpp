// Batch processing: many files sharpened with the current parameters, each
// written back over itself in its own format, with the progress box up
// while the run goes. The run works inside the command and handles no
// events: the window waits, and a close request is handled once it is done.

#include "app/batch_run.h"
#include "app/main_frame.h"
#include "app/progress_box.h"
#include "app/wait_cursor.h"

void MainFrame::BatchProcess()
{
    fileNameBuffer.clear();
    std::vector<std::string> paths;
    if (!ui.ChooseFilesToOpen(this, BatchDialogRequest(), paths) || paths.empty())
        return;
    fileNameBuffer = SelectionText(paths);
    if (ui.ShowMessage(this, kBatchCaption, BatchConfirmationText(paths.size()),
                       MessageStyle::OkCancel | MessageStyle::IconInformation) != MessageAnswer::Ok)
        return;

    const FilterParams runParams = params;
    const int64_t count = int64_t(paths.size());
    std::vector<BatchFailure> failures;
    {
        // The box goes after the wait cursor, on every way out.
        ProgressBox box(ui, this);
        WaitCursor wait(ui);
        for (int64_t i = 0; i < count; ++i) {
            const std::string& path = paths[size_t(i)];
            std::string reason;
            const auto show = [&](BatchStep step) { box.Show(ProgressText(i + 1, count, path, step)); };
            if (!SharpenFileOverItself(path, runParams, show, reason))
                failures.push_back(BatchFailure{path, reason});
        }
    }
    fileNameBuffer.clear();

    // Nothing is said when every file was written.
    if (!failures.empty())
        ui.ShowMessage(this, kBatchCaption, BatchFailureText(failures), MessageStyle::IconWarning);
}
