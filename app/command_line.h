#pragma once

#include <cstdint>
#include <string>

#include "engine/filter_params.h"

class Ui;

// The window-less mode: one file sharpened with parameters from name=value
// tags separated by ";", e.g.  tessvale "file=photo.jpg;radius=3;save=sharp.jpg"

struct CommandLineRequest {
    FilterParams params;       // the built-in defaults, never the settings file
    int32_t quality = 5;       // JPEG quality level 1..5
    std::string inputFile;
    std::string outputFile;
};

// The raw command line as the mode parses it: the program path in double
// quotes, then every argument, joined by single spaces.
std::string RawCommandLine(int argc, const char* const* argv);

// True when the raw command line asks for the window-less mode: it holds
// "file=", "FILE=" or "File=" (exactly these three forms) anywhere.
bool IsCommandLineMode(const std::string& raw);

// Reads the tags of a raw command line. On a bad command line answers false
// with the message to show.
bool ParseCommandLine(const std::string& raw, CommandLineRequest& request, std::string& message);

// The writer for the output name: ".jpg"/".JPG" anywhere gives JPEG (1), then
// ".tif"/".TIF" anywhere gives TIFF: 16-bit (3) for a 16-bit source, else
// 8-bit (2). A name with none of these keeps the source's kind.
int32_t OutputKindFor(const std::string& outputName, int32_t sourceKind);

// Runs the whole mode: parse, load, sharpen, save. Messages go through `ui`
// with the caption "Tessvale". Answers the process exit code: 0 when the
// sharpened file was written, 1 after any message.
int RunCommandLine(const std::string& raw, Ui& ui);
