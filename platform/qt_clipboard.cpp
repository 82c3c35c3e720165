// The clipboard: the program's own bitmaps and other programs' pictures.

#include "platform/qt_services.h"

namespace QtServices {

bool PutImageOnClipboard(Window*, const std::vector<uint8_t>&)
{
    return false;
}

ClipboardImage GetImageFromClipboard(Window*)
{
    return ClipboardImage{};
}

} // namespace QtServices
