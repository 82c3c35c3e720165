#pragma once

#include <cstdint>

// The destination receives the Sobel gradient magnitude of the source, read
// as signed 16-bit samples: sqrt(gx^2 + gy^2) truncated, 65535 at most.
// Pixels of the outer rows and columns repeat their nearest inner neighbour
// (the corners their diagonal one). An image narrower or lower than 3 pixels
// has no inner pixel and gets 0 everywhere. Source and destination are
// distinct row-major arrays of width x height samples.
void SobelMagnitude(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height);
