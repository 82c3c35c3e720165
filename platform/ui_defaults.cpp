#include "platform/ui.h"

// What a session without those services answers: no dialog can be shown, the
// clipboard holds nothing and takes nothing, and progress goes unseen.

bool Ui::ChooseFileToOpen(Window*, const FileDialogRequest&, std::string&)
{
    return false;
}

bool Ui::ChooseFileToSave(Window*, const FileDialogRequest&, std::string&, int32_t&)
{
    return false;
}

bool Ui::ChooseFilesToOpen(Window*, const FileDialogRequest&, std::vector<std::string>&)
{
    return false;
}

bool Ui::PutImageOnClipboard(Window*, std::vector<uint8_t>)
{
    return false;
}

ClipboardImage Ui::GetImageFromClipboard(Window*, int64_t)
{
    return ClipboardImage{};
}

void Ui::ShowProgress(Window*, const std::string&) {}

void Ui::CloseProgress() {}
