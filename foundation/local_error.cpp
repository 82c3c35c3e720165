/*
 * Forwards reports to LogLine, which drops them while logging is off.
 */
#include "foundation/local_error.h"

#include "foundation/log_file.h"

void LocalError(const char* message)
{
    LogLine(message);
}
