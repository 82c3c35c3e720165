/*
 * Converts between text and numbers without regard to the user's locale, so the decimal separator
 * is a point everywhere. The parsers skip leading blanks, read the longest valid number and ignore
 * what follows; text without a number gives 0. The formatters build on std::to_chars.
 */
#include "app/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Compares only the start of the text, so "Infinity" matches "inf". The word must be in lower
// case. A shorter text fails at its terminating zero, so nothing past it is read.
bool StartsWithWord(const char* text, const char* word)
{
    for (; *word; ++text, ++word) {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != *word)
            return false;
    }
    return true;
}

locale_t CLocale()
{
    // Created on the first call and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

double ParseDecimal(const char* text)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;

    std::string number;
    if (*p == '+' || *p == '-')
        number += *p++;
    const bool negative = !number.empty() && number[0] == '-';
    if (StartsWithWord(p, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (StartsWithWord(p, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    bool digits = false;
    while (IsDigit(*p)) {
        number += *p++;
        digits = true;
    }
    if (*p == '.') {
        number += *p++;
        while (IsDigit(*p)) {
            number += *p++;
            digits = true;
        }
    }
    // A lone sign or point ends here: "-." gives 0.
    if (!digits)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        // The exponent counts only when a digit follows it: "2e3" gives 2000, while "2e+" gives 2.
        if (IsDigit(*e)) {
            number.append(p, e);
            while (IsDigit(*e))
                number += *e++;
        }
    }
    // Only a validated plain decimal reaches the C library, in the C locale.
    return strtod_l(number.c_str(), nullptr, CLocale());
}

int32_t ParseInteger(const char* text, bool* overflow)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t value = 0;
    while (IsDigit(*p)) {
        value = value * 10 + (*p++ - '0');
        // Capping after each digit keeps the next multiplication by ten well within 64 bits,
        // however long the text is.
        if (value > int64_t(1) << 32)
            value = int64_t(1) << 32; // far enough past the limit to hold there
    }
    if (negative)
        value = -value;
    // "2147483648" gives 2147483647 with overflow set; "-2147483648" still fits.
    const bool outside = value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min();
    if (overflow)
        *overflow = outside;
    if (outside)
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // std::to_chars with a precision is defined as printf's "%.*f" in the C
    // locale, and it never looks at the locale. The largest double has 309
    // digits before the point.
    std::string text(size_t(320) + size_t(decimals), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(size_t(result.ptr - text.data()));
    return text;
}

std::string FormatInteger(int64_t value)
{
    // The longest value, the smallest int64_t, takes 20 characters with its sign.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}
