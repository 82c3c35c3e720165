/*
 * Checks the program's string table through its three ways in: loading into a caller's string,
 * fetching by value and walking the raw table. The last test joins entries 1 to 3 and pins their
 * line structure, because drawing depends on it. An edit to those texts that adds, drops or widens
 * lines has to be matched by the numbers here.
 */
#include "platform/string_resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(StringResources, PresentEntriesLoadAndMissingOnesAreEmpty)
{
    const struct {
        uint32_t id;
        bool present;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {10000, false}, {11124, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Starts non-empty to show that a failed load clears the string instead of leaving it
        // alone.
        std::string text = "stale";
        EXPECT_EQ(LoadStringResource(c.id, text), c.present);
        EXPECT_EQ(text.empty(), !c.present);
        EXPECT_EQ(StringResourceText(c.id), text);
    }
}

TEST(StringResources, TableIsInAscendingIdOrder)
{
    size_t count = 0;
    const StringResource* table = ProgramStringTable(&count);
    // The strict comparison rules out duplicate ids as well as disorder.
    for (size_t i = 1; i < count; ++i)
        EXPECT_LT(table[i - 1].id, table[i].id);
}

// The image view draws entries 1, 2 and 3 joined, one line per "\n", 13
// pixels apart from y 20; its layout depends on the text's shape.
TEST(StringResources, HelpTextHasTheImageViewsLayout)
{
    const std::string first = StringResourceText(1), second = StringResourceText(2), third = StringResourceText(3);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), '\n');
    EXPECT_EQ(second.front(), '\n');
    EXPECT_EQ(second.substr(second.size() - 2), "\n\n");
    EXPECT_EQ(third.front(), '\n');
    EXPECT_NE(third.back(), '\n');

    const std::string text = first + second + third;
    std::vector<std::string> lines;
    // Cuts the text at each newline; the last piece has none, so it is added by the branch that
    // breaks out.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 38u);
    // The last of 38 lines starts at 20 + 13 * 37 = 501.
    EXPECT_EQ(20 + 13 * int(lines.size() - 1), 501);
    size_t longest = 0;
    std::vector<size_t> empty;
    for (size_t i = 0; i < lines.size(); ++i) {
        longest = std::max(longest, lines[i].size());
        if (lines[i].empty())
            empty.push_back(i + 1);
    }
    EXPECT_EQ(longest, 89u);
    EXPECT_EQ(empty, (std::vector<size_t>{15, 17, 29, 30, 34}));
    size_t firstLines = 0;
    for (char c : first)
        firstLines += c == '\n';
    EXPECT_EQ(firstLines, 14u);
    EXPECT_NE(text.find("\"Van Crittert iterations\""), std::string::npos);
    EXPECT_NE(text.find("\"Add\""), std::string::npos);
}

} // namespace
