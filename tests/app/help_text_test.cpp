// The help text's lines.

#include "app/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HelpTextTest, LinesEndAtEachLineBreakAndAFinalOneAddsNone)
{
    using Lines = std::vector<std::string>;
    // A break closes the line before it, and text after the last break counts only if there is
    // some. So two breaks alone give two empty lines, and an empty text gives none.
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\n\ntwo\n", {"one", "", "two"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"a\n\n\nb", {"a", "", "", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HelpTextLines(c.text), c.lines);
    }
}

} // namespace
