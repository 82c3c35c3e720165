#include "foundation/system_error.h"

#include <cstring>

std::string SystemErrorText(int errorNumber)
{
    char buffer[256];
    // The GNU strerror_r: the answer may be a static text instead of buffer.
    return strerror_r(errorNumber, buffer, sizeof buffer);
}
