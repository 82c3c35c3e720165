// The progress box of long runs.

#include "platform/qt_services.h"

namespace QtServices {

void ShowProgress(Window*, const std::string&) {}

void CloseProgress() {}

} // namespace QtServices
