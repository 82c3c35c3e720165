#pragma once

#include <cstdint>

class RegularFile;

// Whether a JPEG file is whole, and the size its frame header gives, read
// from its marker structure alone, without decoding.
//
// The library's decoder fills a picture that ends early with grey and passes
// on only the first of its warnings per image, so an earlier "Corrupt JPEG
// data" warning hides the one that says the file ended. Walking the markers
// from the start of the image to its end answers the question directly.
//
// The walk starts at a start-of-image marker; its segments and entropy-coded
// data must lead to an end-of-image marker. Segments that carry a length
// (application data with its thumbnail, tables, frame and scan headers,
// comments) are stepped over by that length, so a thumbnail's own markers do
// not count. Bytes after the end marker are allowed (some cameras and phones
// append more data there). The file ends first, a length runs past its end,
// it does not start as a JPEG, or it cannot be read: not whole.

struct JpegStructure {
    bool reachesItsEnd = false;
    bool hasFrame = false; // a frame header was met (the first one counts)
    int32_t width = 0;
    int32_t height = 0; // 0 when the frame leaves it to a later marker
    int32_t components = 0;
};

JpegStructure ReadJpegStructure(const RegularFile& file);

// ReadJpegStructure(path).reachesItsEnd; false also for a file that is not
// a regular file.
bool JpegReachesItsEnd(const char* path);
