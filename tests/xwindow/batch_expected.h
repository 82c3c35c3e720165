#pragma once

// What the real-window tests of batch processing expect, made by the
// program's own engine and drawing in this test process (a separate file:
// the harness's X headers and the program's headers do not mix). A plain
// interface: of the harness, only its pictures, which need no X header.

#include <cstdint>
#include <string>

#include "tests/xsession/rgb_image.h"

namespace batch_expected {

// Writes a photo-like JPEG of w x h pixels; false when it could not.
bool WriteJpeg(const std::string& path, int width, int height, uint32_t seed);

// The bytes the file holds once sharpened at the default parameters and
// written back in its own format ("" when that cannot be made); `scratch`
// is a path it may write.
std::string SharpenedFile(const std::string& path, const std::string& scratch);

// A text as the progress box draws it, black on the face colour, cut to the
// bounding box of its ink (empty when it has none).
xs::RgbImage BoxText(const std::string& text);

} // namespace batch_expected
