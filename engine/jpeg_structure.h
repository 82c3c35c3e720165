#pragma once

// Whether a JPEG file is whole, read from its marker structure alone.
//
// The library's decoder fills a picture that ends early with grey and passes
// on only the first of its warnings per image, so an earlier "Corrupt JPEG
// data" warning hides the one that says the file ended. Walking the markers
// from the start of the image to its end answers the question directly.

// True when the file starts with a start-of-image marker and its segments
// and entropy-coded data lead to an end-of-image marker. Segments that carry
// a length (application data with its thumbnail, tables, frame and scan
// headers, comments) are stepped over by that length, so a thumbnail's own
// end marker does not count. Bytes after the end marker are allowed (some
// cameras and phones append more data there). False when the file ends
// first, a length runs past its end, it does not start as a JPEG, or it
// cannot be read.
bool JpegReachesItsEnd(const char* path);
