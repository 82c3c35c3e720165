// The open, save and multi-open file dialogs.

#include "platform/qt_services.h"

namespace QtServices {

bool ChooseFileToOpen(Window*, const FileDialogRequest&, std::string&)
{
    return false;
}

bool ChooseFileToSave(Window*, const FileDialogRequest&, std::string&, int32_t&)
{
    return false;
}

bool ChooseFilesToOpen(Window*, const FileDialogRequest&, std::vector<std::string>&)
{
    return false;
}

} // namespace QtServices
