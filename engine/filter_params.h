#pragma once

#include <cstdint>

// The five user parameters of the sharpening and its fixed scale. A plain
// record, copied by value.
struct FilterParams {
    float radius = 2.0f;     // blur radius in pixels; also sets the disk radii
    float intensity = 2.0f;  // gain of one sharpening step (2.0 is shown as 200 %)
    float scale = 1.0f;      // factor on the radius for the disk of local extremes
    float control = 0.8f;    // share of an overshoot pulled back to the local extreme
    float edge = 0.8f;       // exponent of the edge weighting; 0.01 or less: off
    int32_t iterations = 1;  // number of sharpening steps
};
