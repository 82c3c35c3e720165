#pragma once

#include <string>

// Small text files the program writes for itself (settings, crosses).
//
// The file at `path` becomes exactly `content`, or stays as it was: the text
// goes into a temporary file beside it, every write is checked, and only then
// is it renamed over the old file (whose permissions it keeps). Answers
// whether the file now holds the content. A path that names a folder, a
// device or a file the user may not write to is refused.
bool WriteWholeTextFile(const std::string& path, const std::string& content);
