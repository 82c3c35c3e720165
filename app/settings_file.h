#pragma once

#include <cstdint>
#include <string>

#include "engine/filter_params.h"

// The settings file: the window's five parameters between runs.
//
// It holds lines of Key=value with the keys Radius, Intensity, Edge, Control
// and Iterations (any case), values being the parameters' own fractions, not
// the panel's percentages. Reading takes what it finds and ignores the rest;
// writing always produces the five lines. Numbers are read and written with
// "." whatever the locale. Nothing here shows a message: a file that cannot
// be read leaves the parameters, one that cannot be written is passed over.

inline constexpr char kSettingsFileName[] = "TessvaleSettings.txt";

// Larger files are not read at all: a settings file is a few dozen bytes.
inline constexpr int64_t kMaxSettingsFileBytes = int64_t(1) << 20;

// Reads the file at `path` into `params` and then clamps them. The file is
// taken in pieces of at most 998 characters, each ending after a newline
// where there is one; each piece counts as a line. A line's key runs to its
// first "=", its value from there to the next "=" or the line's end. A value
// that is not a number reads as 0; one that reads as infinity or NaN, or
// that does not fit the field, changes nothing. Only a regular file of at
// most kMaxSettingsFileBytes is read: a missing file, a folder, a pipe or a
// device leaves `params` as it was (clamped all the same).
void ReadSettingsFile(const std::string& path, FilterParams& params);

// Radius 0.1..20, intensity 0.001..100, edge and control 0..1, iterations
// 1..20, in that order. A value that is not a number goes to the lower limit.
void ClampSettings(FilterParams& params);

// The largest values ClampSettings lets through; their panel texts are the
// widest the panel can ever show.
FilterParams LargestSettings();

// The file's whole text for `params`:
// "Radius=%.3f\nIntensity=%.3f\nEdge=%.3f\nControl=%.3f\nIterations=%d\n".
std::string SettingsText(const FilterParams& params);

// Writes kSettingsFileName into `startDirectory`, replacing an old file only
// whole. Answers whether it was written; an empty directory writes nothing.
bool WriteSettingsFile(const std::string& startDirectory, const FilterParams& params);

// The current directory, as the main window records it when it is made; ""
// when it cannot be read or does not fit a buffer of 599 characters with its
// terminating NUL (then no settings are written at the end of the run).
std::string StartDirectoryForSettings();
