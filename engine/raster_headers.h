#pragma once

#include <cstdint>

class RegularFile;

// The fixed headers of the simple raster formats, read without decoding:
// the size they announce and whether the file holds the pixel data that
// follows from it. Every number is checked in 64-bit arithmetic against the
// file's length.
//
// - BMP ("BM"; core and info headers, top-down or bottom-up): uncompressed
//   rows (padded to four bytes) from the pixel offset on. Run-length and
//   embedded JPEG/PNG data are not walked (dataInFile stays true for them).
// - PNM (P1 to P6): binary rasters need their exact bytes after the header;
//   text rasters at least one character per sample, and two for every
//   sample but the last where samples need separators.
// - TGA: uncompressed pixels after the identifier and the colour map, or,
//   run-length coded, packets that cover every pixel before the file ends.

enum class RasterFormat { Bmp, Pnm, Targa };

struct RasterHeader {
    bool dataInFile = false;
    int64_t width = 0;
    int64_t height = 0;
};

RasterHeader ReadRasterHeader(RasterFormat format, const RegularFile& file);
