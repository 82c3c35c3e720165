/*
 * Prints messages to stderr and answers them itself when the session has no display; otherwise the
 * Qt interface is used.
 */
#include <cstdio>

#include "platform/display_probe.h"
#include "platform/ui.h"

int ConsoleUi::ShowMessage(Window*, const std::string& caption, const std::string& text, unsigned style)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    // The mask drops the other style bits before comparing.
    switch (style & MessageStyle::ButtonMask) {
    case MessageStyle::YesNo:
        return MessageAnswer::Yes;
    default:
        return MessageAnswer::Ok;
    }
}

std::unique_ptr<Ui> MakeUiForThisSession()
{
    if (HasDisplay())
        return MakeQtUi();
    return std::make_unique<ConsoleUi>();
}
