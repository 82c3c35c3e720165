#pragma once

// The engine's side of the real-window tests, behind a plain interface: the
// harness's X headers and the program's own cannot meet in one file (both
// name a Point and a Rect). Pictures come as the harness's RgbImage, which
// needs neither, as the screen shows an image: the high byte of each sample.

#include <string>

#include "tests/xsession/rgb_image.h"

namespace photo {

// Writes the tests' photo-like pattern (FillPattern: gradients, hard edges,
// noise, and low bytes of their own) as a w x h 16-bit TIFF and answers how
// the screen shows it.
bool MakeDeepTiff(const std::string& path, int width, int height, xs::RgbImage& shown);

// How a picture of the image library's own is written.
enum class LibraryFile { BaselineJpeg, ProgressiveJpeg, EightBitTiff };

// Writes the same kind of photo-like w x h picture through the image library
// (the JPEGs at the highest quality, the TIFF uncompressed, which the
// program's own reader reads) and answers how the screen shows it: the file
// as the library alone decodes it.
bool MakeLibraryFile(const std::string& path, int width, int height, LibraryFile type, xs::RgbImage& shown);

// The preview for a square at (x, y) of the image in `path`, loaded as the
// program loads it: its 150 x 150 crop (black beyond the image) and the
// crop sharpened with the default parameters.
bool PreviewAt(const std::string& path, int x, int y, xs::RgbImage& crop, xs::RgbImage& sharpened);

// The kind of file the program would load `path` as (1 JPEG, 2 8-bit TIFF,
// 3 16-bit TIFF), 0 when it does not load; and whether its samples equal
// those of `other`, all 16 bits of each.
int KindOf(const std::string& path);
bool SameSamples(const std::string& path, const std::string& other);

// Whether the samples in `saved` are, all 16 bits of each, those of the
// whole image in `path` sharpened with the default parameters but `radius`.
bool IsSharpenedWithRadius(const std::string& saved, const std::string& path, float radius);

} // namespace photo
