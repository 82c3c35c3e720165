#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/image_buffer.h"
#include "tests/support/files.h"

// Small images that the tests make themselves.

// Fills a w x h buffer (kind 1) with samples given per pixel and channel
// (0 red, 1 green, 2 blue).
void FillImage(ImageBuffer& image, int32_t w, int32_t h,
               const std::function<uint16_t(int32_t x, int32_t y, int channel)>& sample);

// A deterministic, photo-like test pattern: smooth gradients, a few hard
// edges and some noise, every channel different.
void FillPattern(ImageBuffer& image, int32_t w, int32_t h, uint32_t seed = 1);

// True when both buffers are valid, of one size, and equal sample for sample.
bool SamePlanes(const ImageBuffer& a, const ImageBuffer& b);

