#pragma once

#include <string>
#include <string_view>
#include <vector>

// The help text that the image view shows while no image is loaded: string
// resources 1, 2 and 3 joined, one line per "\n", drawn 13 pixels apart from
// (10, 20).

inline constexpr int kHelpTextLeft = 10;
inline constexpr int kHelpTextTop = 20;
inline constexpr int kHelpLineHeight = 13;

// The three resources joined without separators (a missing one is empty).
std::string HelpText();

// The lines of a text: each ends at a "\n", which is dropped; what follows
// the last "\n" is a line of its own unless it is empty, so a final "\n" adds
// no line and two in a row give an empty line.
std::vector<std::string> HelpTextLines(std::string_view text);
