#pragma once

#include <cstdint>

// The neighbourhood filters work through a strip of rows one column tile at
// a time, so that the rows they keep for the neighbourhood stay in the
// worker's own caches. Narrower tiles cost more than they save: each piece of
// a row has its fixed work, and each tile works out again the columns that
// its edges reach past (measured on a 24-megapixel photo, 1024 columns beat
// 512 at radius 2 and were as fast at radius 20).
inline constexpr int32_t kTileColumns = 1024;
