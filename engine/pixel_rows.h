#pragma once

#include <cstdint>

// Conversions between the planes and rows of 24-bit pixels, each pixel the
// bytes blue, green, red (the display bitmap's and the image library's
// layout). A pixel's byte is its sample's high byte: the low byte is dropped
// on the way out, with no rounding, and is 0 on the way in.

// out[3i .. 3i + 2] = the high bytes of blue[i], green[i], red[i], for i in [0, count).
void PlanesToPixelRow(const uint16_t* red, const uint16_t* green, const uint16_t* blue, int32_t count,
                      uint8_t* out);

// red[i], green[i], blue[i] = bytes 3i + 2, 3i + 1, 3i of the row, in the high half.
void PixelRowToPlanes(const uint8_t* in, int32_t count, uint16_t* red, uint16_t* green, uint16_t* blue);
