#pragma once

// Platform-internal: the Qt side of the services of ui.h beyond message
// boxes, one file each (qt_file_dialogs.cpp, qt_clipboard.cpp,
// qt_progress_box.cpp). QtUi forwards to them.

#include "platform/ui.h"

namespace QtServices {

bool ChooseFileToOpen(Window* owner, const FileDialogRequest& request, std::string& path);
bool ChooseFileToSave(Window* owner, const FileDialogRequest& request, std::string& path, int32_t& typeIndex);
bool ChooseFilesToOpen(Window* owner, const FileDialogRequest& request, std::vector<std::string>& paths);

bool PutImageOnClipboard(Window* owner, std::vector<uint8_t> dib);
ClipboardImage GetImageFromClipboard(Window* owner, int64_t maxPixels);

void ShowProgress(Window* owner, const std::string& text);
void CloseProgress();
// The box ShowProgress made, for the platform's own tests; null while none is up.
Window* ProgressBoxWindow();

} // namespace QtServices
