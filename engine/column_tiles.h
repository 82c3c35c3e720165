#pragma once

#include <algorithm>
#include <cstdint>

// The neighbourhood filters work through a strip of rows one column tile at
// a time, so that the rows they keep for the neighbourhood fit the worker's
// own cache.
inline constexpr int32_t kTileColumns = 512;

// Calls visit(x0, x1) for the tiles [x0, x1) that cover columns [0, width).
template <typename Visit>
void ForEachColumnTile(int32_t width, const Visit& visit)
{
    for (int32_t x0 = 0; x0 < width; x0 += kTileColumns)
        visit(x0, std::min(width, x0 + kTileColumns));
}
