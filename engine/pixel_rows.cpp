#include "engine/pixel_rows.h"

#include "engine/vector_clones.h"

// Both loops are vectorised: the compiler turns the three-byte groups into
// byte shuffles, a single pass over the row.

TESSVALE_VECTOR_CLONES
void PlanesToPixelRow(const uint16_t* __restrict red, const uint16_t* __restrict green,
                      const uint16_t* __restrict blue, int32_t count, uint8_t* __restrict out)
{
    for (int32_t i = 0; i < count; ++i) {
        out[3 * i + 0] = uint8_t(blue[i] >> 8);
        out[3 * i + 1] = uint8_t(green[i] >> 8);
        out[3 * i + 2] = uint8_t(red[i] >> 8);
    }
}

TESSVALE_VECTOR_CLONES
void PixelRowToPlanes(const uint8_t* __restrict in, int32_t count, uint16_t* __restrict red,
                      uint16_t* __restrict green, uint16_t* __restrict blue)
{
    for (int32_t i = 0; i < count; ++i) {
        blue[i] = uint16_t(in[3 * i + 0] << 8);
        green[i] = uint16_t(in[3 * i + 1] << 8);
        red[i] = uint16_t(in[3 * i + 2] << 8);
    }
}
