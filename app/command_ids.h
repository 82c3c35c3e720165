#pragma once

#include <cstdint>

#include "platform/virtual_keys.h"

// The command ids that the main window's buttons send to its OnCommand. The
// five parameter rows, in the panel's order, are radius, intensity, control,
// edge and iterations; row r has the Decrease id 1101 + r and the Increase id
// 1201 + r.
namespace command {

constexpr uint32_t kLoad = 101;
constexpr uint32_t kSave = 102;
constexpr uint32_t kZoomIn = 103;
constexpr uint32_t kZoomOut = 104;
constexpr uint32_t kAdd = 111;
constexpr uint32_t kDelete = 112;
constexpr uint32_t kCopy = 151;
constexpr uint32_t kPaste = 152;
constexpr uint32_t kBatch = 201;

constexpr uint32_t kDecreaseRadius = 1101;
constexpr uint32_t kDecreaseIntensity = 1102;
constexpr uint32_t kDecreaseControl = 1103;
constexpr uint32_t kDecreaseEdge = 1104;
constexpr uint32_t kDecreaseIterations = 1105;

constexpr uint32_t kIncreaseRadius = 1201;
constexpr uint32_t kIncreaseIntensity = 1202;
constexpr uint32_t kIncreaseControl = 1203;
constexpr uint32_t kIncreaseEdge = 1204;
constexpr uint32_t kIncreaseIterations = 1205;

constexpr int kParameterRows = 5;

constexpr uint32_t DecreaseId(int row) { return kDecreaseRadius + uint32_t(row); }
constexpr uint32_t IncreaseId(int row) { return kIncreaseRadius + uint32_t(row); }

} // namespace command

// The key that writes the crosses file.
constexpr uint32_t kKeyExportCrosses = kVkF9;
