#pragma once

#include <cstdint>

// The in-house library's optional plain-text log, "QDLOG.TXT" in a folder
// chosen once at start-up. It is written only while logging is switched on,
// that is while the switch given to LogStart is exactly 1; otherwise every
// call here does nothing.
//
// Lines end in CR LF, written as such, so the file has the same bytes on every
// platform. The file is opened and closed by each call; no stream stays open
// between calls, so every line is in the file before LogLine returns.

// Sets the switch and, when it is 1, creates (or empties) the log in logDir
// and writes the opening banner. False only when logging is on and the file
// cannot be created; logging is then off again, and the caller reports
// "Could not create log file in <logDir>" and ends the program.
bool LogStart(int32_t logEnabled, const char* logDir);

// Appends text, byte for byte (never used as a format), and a line end. A log
// that cannot be opened for this line is passed over.
void LogLine(const char* text);

// Appends the closing banner. The switch keeps its value.
void LogEnd();
