/*
 * Applies one bounded step to a FilterParams field or to the zoom, and builds the panel's row
 * texts. StepParameter picks the field, the step and the limit; a helper computes in a wider type,
 * applies that limit and narrows the result back. Nothing is kept between calls: the caller's own
 * value is the only state.
 */
#include "app/parameter_steps.h"

#include "app/command_ids.h"
#include "app/number_text.h"

namespace {

// Undoes one kGrow step up to rounding: 2.0 grows to 2.4 and shrinks back to 2.0.
constexpr double kShrink = 0.8333333333333334; // the double nearest 1 / 1.2
constexpr double kGrow = 1.2;
constexpr double kFractionStep = 0.2;

void Decrease(float& field, double factor, double floor)
{
    const double value = double(field) * factor;
    field = float(value < floor ? floor : value);
}

void Increase(float& field, double factor, double cap)
{
    const double value = double(field) * factor;
    // A radius of 15 gives 18, which the cap cuts to 10, so an Increase can lower a value.
    field = float(value > cap ? cap : value);
}

void Subtract(float& field, double step, double floor)
{
    const double value = double(field) - step;
    field = float(value < floor ? floor : value);
}

void Add(float& field, double step, double cap)
{
    const double value = double(field) + step;
    field = float(value > cap ? cap : value);
}

// In 64 bits, so that a count far outside the limits cannot wrap.
void StepCount(int32_t& field, int64_t step, int64_t low, int64_t high)
{
    int64_t value = int64_t(field) + step;
    // The sign of the step picks the limit: 50 falls to 49, but a rise from 50 gives 20.
    if (step < 0 && value < low)
        value = low;
    if (step > 0 && value > high)
        value = high;
    field = int32_t(value);
}

} // namespace

// True means a known id, even when the field already stood at its limit.
bool StepParameter(uint32_t commandId, FilterParams& params)
{
    switch (commandId) {
    case command::kDecreaseRadius: Decrease(params.radius, kShrink, 0.1); return true;
    case command::kIncreaseRadius: Increase(params.radius, kGrow, 10.0); return true;
    case command::kDecreaseIntensity: Decrease(params.intensity, kShrink, 0.0); return true;
    case command::kIncreaseIntensity: Increase(params.intensity, kGrow, 10.0); return true;
    case command::kDecreaseControl: Subtract(params.control, kFractionStep, 0.0); return true;
    case command::kIncreaseControl: Add(params.control, kFractionStep, 1.0); return true;
    case command::kDecreaseEdge: Subtract(params.edge, kFractionStep, 0.0); return true;
    case command::kIncreaseEdge: Add(params.edge, kFractionStep, 1.0); return true;
    case command::kDecreaseIterations: StepCount(params.iterations, -1, 1, 20); return true;
    case command::kIncreaseIterations: StepCount(params.iterations, +1, 1, 20); return true;
    default: return false;
    }
}

bool ZoomIn(double& zoom)
{
    // The negated test also refuses NaN. Stopping at 0.9999 keeps a value rounded to just under 1
    // from growing to 1.5.
    if (!(zoom < 0.9999))
        return false;
    zoom *= 1.5;
    return true;
}

bool ZoomOut(double& zoom)
{
    // Tested before the step, so the result can pass below 0.1: 0.132 becomes 0.088 and stops
    // there.
    if (!(zoom > 0.1))
        return false;
    zoom *= 0.6666666666666666;
    return true;
}

const char* ParameterLabel(int row)
{
    static const char* const labels[command::kParameterRows] = {"Radius", "Intensity", "Control", "Edge",
                                                                 "Iterations"};
    return row >= 0 && row < command::kParameterRows ? labels[row] : "";
}

std::string WholePercentText(float fraction)
{
    return FormatFixed(double(fraction) * 100.0, 0);
}

std::string ParameterValueText(const FilterParams& params, int row)
{
    switch (row) {
    case 0: return FormatFixed(double(params.radius), 2) + " px";
    case 1: return WholePercentText(params.intensity) + "%";
    case 2: return WholePercentText(params.control) + "%";
    case 3: return WholePercentText(params.edge) + "%";
    case 4: return FormatInteger(params.iterations) + "x";
    default: return "";
    }
}
