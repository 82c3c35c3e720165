#pragma once

#include <string>

class ImageBuffer;

// The developer's export of red cross markers. A marker is an interior point
// that, like its four direct neighbours, has a red sample above 1000 and
// green and blue samples of 0. Points on the image's border have no four
// neighbours and are never markers.
//
// Each marker gives one line "x\ty\r\n" (column, tab, row, carriage return
// and line feed), in column order: every marker of column 1 from top to
// bottom, then those of column 2, and so on.

inline constexpr char kCrossesFileName[] = "crosses.txt";

// The file's whole text for `original`; "" when it holds no image or none
// of its points is a marker.
std::string CrossesText(const ImageBuffer& original);

// Writes kCrossesFileName into `directory`, replacing an old file only whole
// (an image with no markers gives an empty file). False when it cannot be
// written, or memory for the text cannot be had.
bool WriteCrossesFile(const std::string& directory, const ImageBuffer& original);
