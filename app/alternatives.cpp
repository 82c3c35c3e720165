// Adding and deleting alternative sharpenings.

#include <memory>
#include <new>

#include "app/filter_list_view.h"
#include "app/image_view.h"
#include "app/main_frame.h"
#include "app/wait_cursor.h"
#include "platform/ui.h"

namespace {

constexpr const char* kNoMemoryText = "Not enough memory to add the filtered image";
constexpr const char* kOriginalText = "You can't delete the original image";
constexpr const char* kDeleteQuestion = "Do you want to delete the current filtered image?";

} // namespace

void MainFrame::AddFiltered()
{
    if (!original.valid)
        return;
    // Nothing is appended unless the whole image was sharpened: an entry
    // without its pixels would be shown and saved as if it had them.
    std::unique_ptr<FilteredImage> entry(new (std::nothrow) FilteredImage);
    bool made = false;
    if (entry) {
        WaitCursor wait(ui);
        made = entry->SharpenFrom(original, params);
    }
    // The array deletes an entry it cannot take.
    if (!made || !alternatives.Add(entry.release())) {
        ui.ShowMessage(this, "Error", kNoMemoryText, MessageStyle::IconWarning);
        return;
    }
    selection = alternatives.count - 1;

    if (imageView)
        imageView->Invalidate(false);
    if (filterList) {
        filterList->Invalidate(true);
        filterList->UpdateContentSize();
    }
}

void MainFrame::DeleteFiltered()
{
    if (selection == -1) {
        ui.ShowMessage(this, "Error", kOriginalText, MessageStyle::IconWarning);
        return;
    }
    if (ui.ShowMessage(this, "Confirmation", kDeleteQuestion, MessageStyle::YesNo | MessageStyle::IconQuestion) !=
        MessageAnswer::Yes)
        return;
    alternatives.DeleteAt(selection);
    if (selection >= alternatives.count)
        --selection;

    if (imageView)
        imageView->Invalidate(false);
    if (filterList) {
        filterList->Invalidate(true);
        filterList->UpdateContentSize();
    }
}
