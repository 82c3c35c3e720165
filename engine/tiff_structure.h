#pragma once

#include <cstdint>

class RegularFile;

// What a TIFF file's first directory says, read without decoding, for the
// files that go to the image library: its size, and whether every strip or
// tile it names is in the file. Classic TIFF only ("II" or "MM", 42); every
// read is checked against the file's length in 64-bit arithmetic, and the
// tables are read piece by piece, so the memory taken does not depend on
// what the file claims.
//
// The data is in the file when the directory gives the width, length and the
// offsets of the strips or tiles (as many as the layout needs: one per strip
// or tile, and per sample when the planes are separate), and
// - uncompressed: each strip or tile holds all the bytes its rows need
//   (YCbCr subsampling counted) inside the file, and its byte count, when
//   given, is not smaller;
// - compressed: each has a byte count above 0 that ends inside the file and,
//   for PackBits, LZW and Deflate, is not too small to decode to the rows it
//   stands for.
struct TiffStructure {
    bool dataInFile = false;
    int64_t width = 0;
    int64_t height = 0;
};

TiffStructure ReadTiffStructure(const RegularFile& file);

// The directories in the file's chain, counted up to `limit`; 0 for a file
// that is not a TIFF. A chain that loops or leaves the file ends the count.
int32_t CountTiffDirectories(const RegularFile& file, int32_t limit);

// True for a TIFF file holding more than one image (a second directory in
// its chain), so that replacing it by its first page would lose the rest;
// false for any other file. Reads only the directory chain.
bool ImageFileHasSeveralPages(const char* path);
