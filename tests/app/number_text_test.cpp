/*
 * Checks the text FormatFixed and FormatInteger write and the numbers ParseInteger and
 * ParseDecimal read. Small tables fix rounding, signs and limits, a seeded random sweep compares
 * FormatFixed with snprintf, and the last test repeats some conversions under a locale with a
 * decimal comma. The sweep needs the C locale, because snprintf follows the locale in force.
 */
#include "app/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "tests/support/comma_locale.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(FormatFixedTest, RoundsAndSignsAsPrintfDoes)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.0, 3, "2.000"},
        {0.800000011920929, 3, "0.800"}, // 0.8f widened
        {1.6666666269302368, 3, "1.667"},
        {1.6666666269302368, 2, "1.67"},
        {0.0004, 3, "0.000"},
        {-0.0004, 3, "-0.000"},
        {-0.001, 2, "-0.00"},
        {-0.0, 2, "-0.00"},
        {0.0, 0, "0"},
        {0.125, 2, "0.12"}, // an exact tie goes to the even digit
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {1.005, 2, "1.00"}, // the double lies just below 1.005
        {80.0000011920929, 0, "80"},
        {1000.0, 0, "1000"},
        {10000.0, 0, "10000"},
        {1e20, 0, "100000000000000000000"},
        {1.5, -1, "2"}, // a negative count counts as 0
        {kInf, 2, "inf"},
        {-kInf, 0, "-inf"},
        {kNan, 3, "nan"},
        {-kNan, 3, "-nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " from " << c.decimals << " decimals");
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
    }
}

TEST(FormatFixedTest, MatchesPrintfInTheCLocaleOverManyValues)
{
    // The test program runs in the C locale, as every C program starts.
    std::mt19937_64 random(20240611);
    // A failed ASSERT_EQ returns from the lambda alone, so the sweep goes on with the next value.
    auto check = [](double value, int decimals) {
        // DBL_MAX has 309 digits before the point; a sign, the point and at most 20 decimals make
        // 331 characters, so 512 leaves room for the terminator.
        char expected[512];
        std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
        ASSERT_EQ(FormatFixed(value, decimals), expected) << "value " << value << ", " << decimals << " decimals";
    };
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach very large and very small exponents alike, which a range of ordinary
        // values would not.
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        check(value, int(random() % 21));
        // Values of the size the program shows, and halves and eighths, which
        // are exact ties at a few decimals.
        check(double(int64_t(random() % 2000001) - 1000000) / 1000.0, int(random() % 5));
        // The cast to int64_t comes before the subtraction, which would wrap in unsigned
        // arithmetic. The values run from -1250 to 1250 in steps of 0.125.
        check(double(int64_t(random() % 20001) - 10000) / 8.0, int(random() % 4));
    }
    check(DBL_MAX, 0);
    check(DBL_MAX, 3);
    check(DBL_TRUE_MIN, 20);
    check(-DBL_TRUE_MIN, 3);
}

TEST(FormatIntegerTest, DigitsWithTheirSign)
{
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {20, "20"},
        {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatInteger(c.value), c.text);
    }
}

TEST(ParseIntegerTest, TellsWhenTheDigitsPassTheLimits)
{
    // Past a limit the value sticks to it and the flag is set: 2147483648 gives 2147483647.
    // Reading stops at the first character that is no digit, so 3.7e10 gives 3 without overflow.
    const struct {
        const char* text;
        int32_t value;
        bool overflow;
    } cases[] = {
        {"2147483647", 2147483647, false},
        {"2147483648", 2147483647, true},
        {"-2147483648", int32_t(-2147483647 - 1), false},
        {"-2147483649", int32_t(-2147483647 - 1), true},
        {"99999999999999999999", 2147483647, true},
        {"3.7e10", 3, false},
        {"", 0, false},
        {"x", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected flag, so a ParseInteger that never wrote it would
        // fail.
        bool overflow = !c.overflow;
        EXPECT_EQ(ParseInteger(c.text, &overflow), c.value);
        EXPECT_EQ(overflow, c.overflow);
    }
}

TEST(NumberTextTest, CommaLocaleStillWritesAndReadsAPoint)
{
    // Without a comma locale in force the checks below would pass and prove nothing, so a reported
    // failure ends the test.
    CommaLocale comma;
    ASSERT_EQ(comma.Failure(), "");

    EXPECT_EQ(FormatFixed(1.5, 2), "1.50");
    EXPECT_EQ(FormatFixed(-1234.5678, 3), "-1234.568");
    EXPECT_EQ(FormatInteger(-1234567), "-1234567");
    EXPECT_EQ(ParseDecimal("1.5"), 1.5);
    // The comma ends the number even where the locale has it as decimal point.
    EXPECT_EQ(ParseDecimal("1,5"), 1.0);
    EXPECT_EQ(ParseDecimal(" 2.5e1"), 25.0);
}

} // namespace
