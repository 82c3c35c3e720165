// Loading and saving from the window, and the reset after every new
// original (loaded or pasted).

#include <sys/stat.h>

#include "app/filter_list_view.h"
#include "app/image_file_types.h"
#include "app/image_view.h"
#include "app/main_frame.h"
#include "app/preview_pane.h"
#include "app/wait_cursor.h"

namespace {

constexpr const char* kOverwriteQuestion =
    "This file exists already. Are you sure you want to overwrite it?\n\nMake sure you have a backup copy!";

// Whether anything has this name: a file that cannot be read, a dangling
// symbolic link and a folder count too, so that nothing is replaced unasked.
bool NameExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

void MainFrame::OpenImage()
{
    fileNameBuffer.clear();
    std::string path;
    if (!ui.ChooseFileToOpen(this, OpenImageRequest(), path))
        return;
    fileNameBuffer = path;

    WaitCursor wait(ui);
    // The image held so far is given up before the file is tried.
    std::string errorText;
    if (!original.Load(path.c_str(), errorText))
        ui.ShowMessage(this, "Error", errorText, MessageStyle::IconWarning);
    OnNewOriginal();
}

void MainFrame::SaveImage()
{
    std::string path;
    int32_t type = SaveTypeForKind(original.kind);
    if (!ui.ChooseFileToSave(this, SaveImageRequest(type, fileNameBuffer), path, type))
        return;
    fileNameBuffer = path;

    if (!ExtensionFitsSaveType(path, type)) {
        ui.ShowMessage(this, "Error", "Inconsistent file extension", MessageStyle::IconWarning);
        return;
    }
    if (NameExists(path) &&
        ui.ShowMessage(this, "Confirmation", kOverwriteQuestion, MessageStyle::YesNo | MessageStyle::IconQuestion) !=
            MessageAnswer::Yes)
        return;

    ImageBuffer& image = ShownImage();
    image.kind = type;
    WaitCursor wait(ui);
    // Quality 0 writes a JPEG at quality 100. A failure leaves any file that
    // was there as it was, and the user learns why.
    std::string reason;
    if (!image.Save(path.c_str(), 0, reason))
        ui.ShowMessage(this, "Error", "The image could not be saved\n\n" + reason, MessageStyle::IconWarning);
}

void MainFrame::OnNewOriginal()
{
    alternatives.DeleteAll();
    previewRect = PreviewRect{};
    zoom = 1.0;
    selection = -1;

    // Both crops get the crop's size; without an original both stay empty.
    previewCrop.CopyRegion(original, 0, 0, previewRect.w, previewRect.h);
    previewSharpened.CopyRegion(original, 0, 0, previewRect.w, previewRect.h);
    previewSharpened.Sharpen(previewCrop, params);

    if (imageView)
        imageView->Invalidate(true);
    if (previewPane)
        previewPane->Invalidate(true);
    if (filterList)
        filterList->Invalidate(true);
    if (imageView) {
        // A new picture is shown from its top-left corner, where its preview
        // square is: the view kept scrolled for the old one could show
        // nothing of it at all.
        imageView->ScrollHome();
        imageView->UpdateContentSize();
    }
    if (filterList)
        filterList->UpdateContentSize();
    EnableImageCommands(original.valid != 0);
}
