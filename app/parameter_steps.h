#pragma once

#include <cstdint>
#include <string>

#include "engine/filter_params.h"

// The main window's parameter panel without the window: the Decrease and
// Increase steps, the zoom steps and the texts of the five rows (0 radius,
// 1 intensity, 2 control, 3 edge, 4 iterations).
//
// A step computes the new value in double from the stored 32-bit value and
// stores it back as 32 bits. Each limit applies only in its step's direction,
// so a larger value read from the settings file stays until an Increase.
// Every function answers whether it changed anything; an id or row it does
// not know changes nothing.

// Applies the Decrease (1101..1105) or Increase (1201..1205) step of `commandId`.
bool StepParameter(uint32_t commandId, FilterParams& params);

// zoom × 1.5, only while zoom < 0.9999.
bool ZoomIn(double& zoom);

// zoom × 0.6666666666666666 (the double nearest 2/3), only while zoom > 0.1.
bool ZoomOut(double& zoom);

// "Radius", "Intensity", "Control", "Edge", "Iterations"; "" for another row.
const char* ParameterLabel(int row);

// A fraction as the panel and the list of alternatives show it: the whole
// percentage, the product taken in double from the stored float ("80" for
// 0.8f), without the "%".
std::string WholePercentText(float fraction);

// The row's value as the panel shows it: "2.00 px", "200%", "80%", "80%",
// "1x"; "" for another row. Always with "." as the decimal point.
std::string ParameterValueText(const FilterParams& params, int row);

