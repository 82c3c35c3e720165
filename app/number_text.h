#pragma once

#include <cstdint>

// Numbers typed by the user, read the same whatever the locale: leading
// blanks skipped, reading stops at the first character that does not fit, and
// text with no number in front gives 0.

// A plain decimal: [+-]digits[.digits][e[+-]digits]. "inf", "infinity" and
// "nan" (any case, after an optional sign) and values too large for a double
// answer a value that is not finite, so that callers can refuse them.
double ParseDecimal(const char* text);

// A plain integer: [+-]digits, held at the 32-bit limits.
int32_t ParseInteger(const char* text);
