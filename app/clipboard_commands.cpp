// Copying the shown image to the clipboard and pasting one as the original.

#include "app/main_frame.h"

void MainFrame::CopyToClipboard() {}

void MainFrame::PasteFromClipboard() {}
