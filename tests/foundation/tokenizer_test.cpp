/*
 * Checks a tokenizer that splits text in place, without copying. Next returns a pointer into the
 * caller's buffer and overwrites the separator it stops at with a NUL, and AtEnd tells whether the
 * terminator has been reached. The tests cover both ways of calling it: looping until AtEnd, and
 * calling Next a fixed number of times.
 */
#include "foundation/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the text by non-const reference because tokenizing writes into it. Each token is copied
// into a string of its own.
std::vector<std::string> Looping(std::string& text, char separator)
{
    QRMtokenizer tokenizer(text.data(), separator);
    std::vector<std::string> tokens;
    // AtEnd is asked before each token, so "a;" gives only "a": after its separator the position
    // is already at the end. An empty text gives no token.
    while (!tokenizer.AtEnd())
        tokens.emplace_back(tokenizer.Next());
    return tokens;
}

struct LoopCase {
    const char* text;
    char separator;
    std::vector<std::string> tokens;
};

TEST(TokenizerTest, LoopingCallerSeesEveryTokenOnce)
{
    const LoopCase cases[] = {
        {"a;b", ';', {"a", "b"}},
        {"a;;b", ';', {"a", "", "b"}},
        {";a", ';', {"", "a"}},
        {"a;", ';', {"a"}},
        {"", ';', {}},
        {"file=x.jpg;radius=3", ';', {"file=x.jpg", "radius=3"}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(Looping(text, c.separator), c.tokens);
    }
}

TEST(TokenizerTest, TwoCallsGiveNameAndValue)
{
    struct Case {
        const char* text;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"key=val=x", "key", "val"},
        {"key", "key", ""},
        {"=v", "", "v"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        QRMtokenizer tokenizer(text.data(), '=');
        // Next may be called without asking AtEnd. For "key" the second call is past the end and
        // gives an empty string, not null.
        EXPECT_STREQ(tokenizer.Next(), c.name);
        EXPECT_STREQ(tokenizer.Next(), c.value);
    }
}

TEST(TokenizerTest, WritesNulOnlyOverSeparatorsItReached)
{
    char text[] = "key=val=x";
    QRMtokenizer tokenizer(text, '=');
    char* name = tokenizer.Next();
    char* value = tokenizer.Next();
    EXPECT_EQ(name, text);      // tokens point into the caller's text
    EXPECT_EQ(value, text + 4);
    EXPECT_EQ(text[3], '\0');
    EXPECT_EQ(text[7], '\0');
    // The second call stopped at the separator at 7, so the text behind it is still untouched.
    EXPECT_STREQ(text + 8, "x");
}

TEST(TokenizerTest, AfterTheEndEveryCallIsEmptyAndStays)
{
    char text[] = "a";
    QRMtokenizer tokenizer(text, ';');
    EXPECT_EQ(tokenizer.AtEnd(), 0);
    EXPECT_STREQ(tokenizer.Next(), "a");
    EXPECT_EQ(tokenizer.AtEnd(), 1);
    for (int i = 0; i < 3; ++i) {
        char* token = tokenizer.Next();
        ASSERT_NE(token, nullptr);
        EXPECT_STREQ(token, "");
        // The token is the terminator of the caller's text, and further calls do not move past it.
        EXPECT_EQ(token, text + 1);
        EXPECT_EQ(tokenizer.AtEnd(), 1);
    }
}

} // namespace
