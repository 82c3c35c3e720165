/*
 * Writes a text log by reopening one path for each call. LogStart must come first: it sets the
 * switch and path that LogLine and LogEnd use, and empties the file they append to.
 */
#include "foundation/log_file.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Process-wide: set by LogStart, read by every call.
int32_t logSwitch = 0;
std::string logPath;

constexpr const char* kLogName = "QDLOG.TXT";
constexpr const char* kLineEnd = "\r\n";

bool LoggingOn()
{
    return logSwitch == 1;
}

void WriteText(FILE* stream, const char* text)
{
    std::fwrite(text, 1, std::strlen(text), stream);
}

// Writes each text followed by a line end.
void WriteLines(FILE* stream, std::initializer_list<const char*> lines)
{
    for (const char* line : lines) {
        WriteText(stream, line);
        WriteText(stream, kLineEnd);
    }
}

} // namespace

bool LogStart(int32_t logEnabled, const char* logDir)
{
    logSwitch = logEnabled;
    if (!LoggingOn())
        return true;

    logPath = std::string(logDir ? logDir : "") + "/" + kLogName;
    // Binary mode keeps the C library from translating line ends, which on Windows would turn CR
    // LF into CR CR LF.
    FILE* stream = std::fopen(logPath.c_str(), "wb");
    if (!stream) {
        // With the switch cleared, later calls return at once instead of trying the failed path
        // again.
        logSwitch = 0;
        return false;
    }
    WriteLines(stream, {
                           "",
                           "     **************************",
                           "     *        Log file        *",
                           "     **************************",
                           "",
                           "",
                       });
    std::fclose(stream);
    return true;
}

void LogLine(const char* text)
{
    if (!LoggingOn())
        return;
    // Append mode keeps the banner and earlier lines, where "wb" would empty the file at each
    // call.
    FILE* stream = std::fopen(logPath.c_str(), "ab");
    if (!stream)
        return;
    // A null text is logged as an empty line, since strlen needs a real string.
    WriteLines(stream, {text ? text : ""});
    std::fclose(stream);
}

void LogEnd()
{
    if (!LoggingOn())
        return;
    FILE* stream = std::fopen(logPath.c_str(), "ab");
    if (!stream)
        return;
    WriteLines(stream, {
                           "",
                           "",
                           "     ************************",
                           "     *  End of QD log file  *",
                           "     ************************",
                       });
    std::fclose(stream);
}
