#pragma once

#include <string>

// `directory` + "/" + `name`, with no second "/" where the directory already
// ends in one ("/" and "settings.txt" give "/settings.txt"). An empty
// directory gives an empty path: there is nowhere to put the file.
std::string JoinPath(const std::string& directory, const std::string& name);
