#pragma once

#include <cstdint>
#include <string>

// Numbers read and written the same whatever the locale: the decimal point is
// always ".", and nothing depends on setlocale. Every number the program
// shows or stores goes through these functions.
//
// Reading: leading blanks skipped, reading stops at the first character that
// does not fit, and text with no number in front gives 0.

// A plain decimal: [+-]digits[.digits][e[+-]digits]. "inf", "infinity" and
// "nan" (any case, after an optional sign) and values too large for a double
// answer a value that is not finite, so that callers can refuse them.
double ParseDecimal(const char* text);

// A plain integer: [+-]digits, held at the 32-bit limits. When `overflow` is
// given it tells whether the digits went past those limits.
int32_t ParseInteger(const char* text, bool* overflow = nullptr);

// The text printf's "%.Nf" gives in the C locale: rounded to `decimals`
// places (a negative count counts as 0) the way printf rounds, with the sign
// of a negative value that rounds to zero ("-0.00"), and "inf", "-inf",
// "nan", "-nan" for values that are not finite.
std::string FormatFixed(double value, int decimals);

// The decimal digits of `value`, with "-" in front when negative.
std::string FormatInteger(int64_t value);
