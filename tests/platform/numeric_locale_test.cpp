// The desktop library's application object sets the C library's locale from
// the environment; with a comma locale printf would write "2,00" and strtod
// would stop at the ".". The program's application object keeps numbers in
// the C locale. This runs in a program of its own: the locale must be the
// user's before the application object is made.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/application.h"
#include "tests/support/comma_locale.h"

namespace {

TEST(NumericLocale, TheApplicationObjectKeepsNumbersInTheCLocaleUnderACommaLocale)
{
    CommaLocale comma;
    ASSERT_EQ(comma.Failure(), "") << "the test needs a comma locale and must not pass without one";
    // Start as a program does, in the C locale, with the user's choice in
    // the environment.
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    {
        Application application;
        const char* time = std::setlocale(LC_TIME, nullptr);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(std::string(time), "de_DE.UTF-8") << "the user's locale holds for everything but numbers";

        char text[32];
        std::snprintf(text, sizeof text, "%0.2f px", 2.0);
        EXPECT_EQ(std::string(text), "2.00 px");
        EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
        EXPECT_EQ(std::string(std::localeconv()->decimal_point), ".");
    }
    unsetenv("LC_ALL");
}

} // namespace
