/*
 * Builds a batch run's progress text and passes the box's showing and closing to the Ui.
 */
#include "app/progress_box.h"

#include "app/number_text.h"
#include "platform/ui.h"

namespace {

const char* StepName(BatchStep step)
{
    switch (step) {
    case BatchStep::Opening: return "Opening";
    case BatchStep::Sharpening: return "Sharpening";
    case BatchStep::Saving: return "Saving";
    }
    return "";
}

} // namespace

std::string ProgressText(int64_t index, int64_t count, const std::string& path, BatchStep step)
{
    return "Processing file " + FormatInteger(index) + " - " + FormatInteger(count) + " ('" + path + "')\n" +
           StepName(step);
}

void ProgressBox::Show(const std::string& text)
{
    shown = true;
    ui.ShowProgress(owner, text);
}

void ProgressBox::Close()
{
    // The destructor calls Close too; this keeps a second call, or one without a Show, from
    // reaching the Ui.
    if (!shown)
        return;
    shown = false;
    ui.CloseProgress();
}
