#pragma once

#include <cstdint>

// The neighbourhood filters work through a strip of rows one column tile at
// a time, so that the rows they keep for the neighbourhood fit the worker's
// own cache.
inline constexpr int32_t kTileColumns = 512;
