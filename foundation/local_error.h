#pragma once

// The in-house error sink: hands one report, unchanged, to the log as one
// line. It shows nothing and keeps no state; with the log switched off the
// report is dropped, so callers act on the results of their operations alone.
void LocalError(const char* message);
