#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui.h"

int ConsoleUi::ShowMessage(const std::string& caption, const std::string& text, unsigned style)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    switch (style & MessageStyle::ButtonMask) {
    case MessageStyle::YesNo:
        return MessageAnswer::Yes;
    default:
        return MessageAnswer::Ok;
    }
}

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool anyDisplay = (display && *display) || (wayland && *wayland);
    if (!anyDisplay)
        return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0))
        return false;
    return true;
}

std::unique_ptr<Ui> MakeUiForThisSession()
{
    if (HasDisplay())
        return MakeQtUi();
    return std::make_unique<ConsoleUi>();
}
