#pragma once

#include <cstdint>

// The Sobel gradient magnitude of a plane read as signed 16-bit samples:
// sqrt(gx^2 + gy^2) truncated, 65535 at most. Pixels of the outer rows and
// columns repeat their nearest inner neighbour (the corners their diagonal
// one). An image narrower or lower than 3 pixels has no inner pixel and gets
// 0 everywhere. Planes are row-major arrays of width x height samples.

// The destination (distinct from the source) receives the magnitudes.
void SobelMagnitude(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height);

// out[i] = the magnitude at column x0 + i of `row`, for columns x0 .. x1 - 1.
void SobelMagnitudeRow(const uint16_t* source, int32_t width, int32_t height, int32_t row, int32_t x0, int32_t x1,
                       uint16_t* out);

// The largest magnitude of the plane below 32768, the largest that a reading
// of the magnitudes as signed 16-bit values sees, or 0 when there is none.
// It is found from the squared magnitudes, with one square root in all.
int32_t LargestSignedSobelMagnitude(const uint16_t* source, int32_t width, int32_t height);
