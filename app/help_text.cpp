/*
 * Joins three string resources into the help text and cuts a text into lines.
 */
#include "app/help_text.h"

#include "platform/string_resources.h"

std::string HelpText()
{
    return StringResourceText(1) + StringResourceText(2) + StringResourceText(3);
}

std::vector<std::string> HelpTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, end));
        // Removing the break too leaves the view empty after a final one, which ends the loop.
        text.remove_prefix(end + 1);
    }
    return lines;
}
