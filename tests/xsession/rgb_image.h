#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace xs {

// A picture as the screen shows it: three 8-bit samples a pixel (red, green,
// blue), rows top-down, no padding. Captures, clipboard images and pictures
// that a test makes to offer all come as this.

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::string ToString(Rgb colour); // "(r,g,b)"
void PrintTo(Rgb colour, std::ostream* out); // for GoogleTest's messages

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> samples; // width * height * 3

    RgbImage() = default;
    RgbImage(int w, int h, Rgb fill = {});

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb At(int x, int y) const;
    void Set(int x, int y, Rgb colour);
    // The part at (x, y) of size w x h; parts outside this picture are black.
    RgbImage Crop(int x, int y, int w, int h) const;
    // How many pixels have exactly this colour.
    int64_t Count(Rgb colour) const;

    friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

// Writes a PNG for a person to look at; false when it could not be written.
bool SavePng(const RgbImage& image, const std::string& path);

// The bytes of a PNG file of the picture, "" when encoding failed.
std::string EncodePng(const RgbImage& image);

// Any picture the image library reads (PNG, BMP, JPEG, ...) from the bytes
// of its file, turned into RGB; an alpha channel is dropped, not composed.
// Nothing when the bytes are not a picture it knows.
std::optional<RgbImage> DecodeImage(const std::string& bytes);

} // namespace xs
