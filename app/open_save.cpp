// Loading and saving from the window, and the reset after every new
// original (loaded or pasted).

#include "app/filter_list_view.h"
#include "app/image_view.h"
#include "app/main_frame.h"
#include "app/preview_pane.h"

void MainFrame::OpenImage() {}

void MainFrame::SaveImage() {}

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
    if (imageView)
        imageView->UpdateContentSize();
    if (filterList)
        filterList->UpdateContentSize();
    EnableImageCommands(original.valid != 0);
}
