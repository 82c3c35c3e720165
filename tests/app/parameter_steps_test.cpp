/*
 * Checks how command ids step the filter parameters, how the zoom steps, and which texts the panel
 * shows for the values. Most tests run a table of start values through StepParameter, ZoomIn,
 * ZoomOut or ParameterValueText. Every StepParameter test also compares the whole FilterParams
 * with a default one that differs at most in the stepped field, so a step that touches a neighbour
 * fails. The floating-point results are mostly compared exactly, so a change in the order of the
 * arithmetic can break them.
 */
#include "app/parameter_steps.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/command_ids.h"
#include "app/settings_file.h"

namespace {

using namespace command;

// Lists the fields by hand: a field added to FilterParams has to be added here too, or the tests
// will not notice when a step changes it.
bool SameParams(const FilterParams& a, const FilterParams& b)
{
    return a.radius == b.radius && a.intensity == b.intensity && a.scale == b.scale && a.control == b.control &&
           a.edge == b.edge && a.iterations == b.iterations;
}

struct FloatStep {
    const char* what;
    // A pointer to member lets one table and one loop serve all four float fields.
    float FilterParams::*field;
    float start;
    uint32_t command;
    int times;
    float expected;
    float tolerance; // 0: the stored float exactly
};

TEST(StepParameterTest, StepsStopAtTheirLimitsInTheirOwnDirection)
{
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Radius and intensity go up and down by a factor of 1.2: 2.0 becomes 2.4 or 1.6666666, and
    // the ninth increase, 10.32, is cut to 10. Control and edge move by 0.2, and after four
    // decreases from 0.8 rounding leaves 3.28e-8, which the fifth turns into 0. A limit holds only
    // in the direction of the step: 15 decreases to 12.5, not to 10, and 0.05 increases to 0.06,
    // not to 0.1.
    const FloatStep cases[] = {
        {"radius decrease", &FilterParams::radius, 2.0f, kDecreaseRadius, 1, 1.6666666f, 0},
        {"radius 16 decreases stay above 0.1", &FilterParams::radius, 2.0f, kDecreaseRadius, 16, 0.10818f, 0.00001f},
        {"radius 17 decreases reach 0.1", &FilterParams::radius, 2.0f, kDecreaseRadius, 17, 0.1f, 0},
        {"radius stays at 0.1", &FilterParams::radius, 2.0f, kDecreaseRadius, 30, 0.1f, 0},
        {"radius increase", &FilterParams::radius, 2.0f, kIncreaseRadius, 1, 2.4f, 0},
        {"radius 8 increases", &FilterParams::radius, 2.0f, kIncreaseRadius, 8, 8.5996f, 0.00005f},
        {"radius ninth increase gives 10", &FilterParams::radius, 2.0f, kIncreaseRadius, 9, 10.0f, 0},
        {"radius stays at 10", &FilterParams::radius, 2.0f, kIncreaseRadius, 12, 10.0f, 0},
        {"radius 15 from the file, increase", &FilterParams::radius, 15.0f, kIncreaseRadius, 1, 10.0f, 0},
        {"radius 15 from the file, decrease", &FilterParams::radius, 15.0f, kDecreaseRadius, 1, 12.5f, 0},
        {"radius below the floor, increase", &FilterParams::radius, 0.05f, kIncreaseRadius, 1, 0.06f, 0.0000001f},
        {"intensity decrease", &FilterParams::intensity, 2.0f, kDecreaseIntensity, 1, 1.6666666f, 0},
        {"intensity 50 from the file, increase", &FilterParams::intensity, 50.0f, kIncreaseIntensity, 1, 10.0f, 0},
        {"intensity 50 from the file, decrease", &FilterParams::intensity, 50.0f, kDecreaseIntensity, 1, 41.666668f,
         0},
        {"intensity ninth increase gives 10", &FilterParams::intensity, 2.0f, kIncreaseIntensity, 9, 10.0f, 0},
        // Among the smallest floats the product rounds back to where it was
        // (2 units × 0.83 is nearer 2 units than 1), long before zero.
        {"intensity never reaches 0", &FilterParams::intensity, 2.0f, kDecreaseIntensity, 1000, 2 * tiny, 0},
        {"control four decreases", &FilterParams::control, 0.8f, kDecreaseControl, 4, 3.28e-8f, 0.01e-8f},
        {"control fifth decrease gives 0", &FilterParams::control, 0.8f, kDecreaseControl, 5, 0.0f, 0},
        {"control increase gives exactly 1", &FilterParams::control, 0.8f, kIncreaseControl, 1, 1.0f, 0},
        {"control stays at 1", &FilterParams::control, 0.8f, kIncreaseControl, 3, 1.0f, 0},
        {"control increase from 0", &FilterParams::control, 0.0f, kIncreaseControl, 1, 0.2f, 0},
        {"edge four decreases", &FilterParams::edge, 0.8f, kDecreaseEdge, 4, 3.28e-8f, 0.01e-8f},
        {"edge fifth decrease gives 0", &FilterParams::edge, 0.8f, kDecreaseEdge, 5, 0.0f, 0},
        {"edge increase gives exactly 1", &FilterParams::edge, 0.8f, kIncreaseEdge, 1, 1.0f, 0},
        {"edge decrease from 0.5", &FilterParams::edge, 0.5f, kDecreaseEdge, 1, 0.3f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilterParams params;
        params.*c.field = c.start;
        // StepParameter has to return true even when the value already sits at its limit. The
        // result says that the id is a parameter step, not that anything changed.
        for (int i = 0; i < c.times; ++i)
            ASSERT_TRUE(StepParameter(c.command, params));

        if (c.tolerance == 0)
            EXPECT_EQ(params.*c.field, c.expected);
        else
            EXPECT_NEAR(params.*c.field, c.expected, c.tolerance);
        if (c.expected > 0) {
            EXPECT_GT(params.*c.field, 0.0f);
        }
        // Nothing but the stepped field moves.
        FilterParams expected;
        // Takes over the value just reached, so this comparison judges the other fields alone and
        // does not report a wrong step twice.
        expected.*c.field = params.*c.field;
        EXPECT_TRUE(SameParams(params, expected));
    }
}

TEST(StepParameterTest, IterationsStepByOneBetweenOneAndTwenty)
{
    // A value outside 1 to 20 is not pulled in when the step leads towards the range: 25 decreases
    // to 24. The two extreme rows need the limit to be applied without overflow, as one less than
    // the smallest int32_t cannot be represented.
    const struct {
        int32_t start;
        uint32_t command;
        int32_t expected;
    } cases[] = {
        {1, kDecreaseIterations, 1},   {2, kDecreaseIterations, 1},   {5, kDecreaseIterations, 4},
        {25, kDecreaseIterations, 24}, {20, kIncreaseIterations, 20}, {19, kIncreaseIterations, 20},
        {1, kIncreaseIterations, 2},   {0, kIncreaseIterations, 1},
        {std::numeric_limits<int32_t>::min(), kDecreaseIterations, 1},
        {std::numeric_limits<int32_t>::max(), kIncreaseIterations, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " by " << c.command);
        FilterParams params;
        params.iterations = c.start;
        EXPECT_TRUE(StepParameter(c.command, params));
        EXPECT_EQ(params.iterations, c.expected);
        FilterParams expected;
        expected.iterations = c.expected;
        EXPECT_TRUE(SameParams(params, expected));
    }
}

TEST(StepParameterTest, OtherIdsChangeNothing)
{
    // For ids that are no parameter step the result is false and the defaults stay as they are.
    for (uint32_t id : {0u, 101u, 103u, 105u, 111u, 201u, 1100u, 1106u, 1200u, 1206u, 2101u}) {
        SCOPED_TRACE(id);
        FilterParams params;
        EXPECT_FALSE(StepParameter(id, params));
        EXPECT_TRUE(SameParams(params, FilterParams{}));
    }
}

TEST(ZoomTest, SixStepsOutFromOneThenNoMore)
{
    // Each entry is the one before times 0.6666666666666666. The sixth step is still allowed
    // because 0.1317 is above 0.1; it leads to 0.0878, from where no further step is made.
    const double expected[] = {0.6666666666666666,  0.4444444444444444, 0.2962962962962963,
                               0.19753086419753085, 0.1316872427983539, 0.08779149519890259};
    double zoom = 1.0;
    for (double step : expected) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(ZoomOut(zoom));
        EXPECT_EQ(zoom, step);
    }
    EXPECT_FALSE(ZoomOut(zoom));
    EXPECT_EQ(zoom, 0.08779149519890259);

    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(ZoomIn(zoom));
    // The factor lies just below two thirds, so six steps out and six in end slightly under 1.
    // ZoomIn must refuse here all the same, or the zoom would jump to about 1.5.
    EXPECT_EQ(zoom, 0.9999999999999996);
    EXPECT_FALSE(ZoomIn(zoom));
    EXPECT_EQ(zoom, 0.9999999999999996);
}

TEST(ZoomTest, LimitsAreStrict)
{
    // ZoomIn works only below 0.9999 and ZoomOut only above 0.1. At exactly 0.9999 or 0.1 the step
    // is refused, while 0.99989 and 0.10001 still pass.
    const struct {
        double zoom;
        bool in, out;
    } cases[] = {
        {1.0, false, true}, {0.9999, false, true}, {0.99989, true, true}, {0.1, true, false}, {0.10001, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        // Each direction gets its own copy, so that the first step does not shift the start of the
        // second.
        double in = c.zoom, out = c.zoom;
        EXPECT_EQ(ZoomIn(in), c.in);
        // A refused step must leave the zoom exactly as it was.
        EXPECT_EQ(in, c.in ? c.zoom * 1.5 : c.zoom);
        EXPECT_EQ(ZoomOut(out), c.out);
        EXPECT_EQ(out, c.out ? c.zoom * 0.6666666666666666 : c.zoom);
    }
}

TEST(ParameterTextTest, LabelsInPanelOrder)
{
    const char* labels[] = {"Radius", "Intensity", "Control", "Edge", "Iterations"};
    for (int row = 0; row < 5; ++row)
        EXPECT_STREQ(ParameterLabel(row), labels[row]);
    // Rows -1 and 5 lie just outside the five of the panel and must be answered without reading
    // past the labels.
    EXPECT_STREQ(ParameterLabel(-1), "");
    EXPECT_STREQ(ParameterLabel(5), "");
}

TEST(ParameterTextTest, ValuesAsThePanelShowsThem)
{
    struct Case {
        const char* what;
        FilterParams params;
        const char* texts[5];
    };
    // These values come from real steps where possible, so the texts are tested with the rounding
    // the steps leave: control after four decreases is 3.28e-8 and has to show as 0%.
    FilterParams oneDecrease, fourDecreases, fromFile, atTen;
    StepParameter(kDecreaseRadius, oneDecrease);
    for (int i = 0; i < 4; ++i)
        StepParameter(kDecreaseControl, fourDecreases);
    fromFile.radius = 15.0f;
    fromFile.intensity = 50.0f;
    // Gives 50 / 1.2 = 41.666668, shown as a rounded percentage, 4167%.
    StepParameter(kDecreaseIntensity, fromFile);
    atTen.radius = atTen.intensity = 10.0f;
    atTen.iterations = 20;
    FilterParams tie;
    // 0.125 is exact in binary, so two decimals make it a true tie between 0.12 and 0.13.
    tie.radius = 0.125f;

    // Radius is shown with two decimals, the next three as whole percentages and iterations with
    // an x. The last row goes beyond what steps can reach, with radius 20 and intensity 100 where
    // steps stop at 10.
    const Case cases[] = {
        {"defaults", FilterParams{}, {"2.00 px", "200%", "80%", "80%", "1x"}},
        {"one radius decrease", oneDecrease, {"1.67 px", "200%", "80%", "80%", "1x"}},
        {"four control decreases", fourDecreases, {"2.00 px", "200%", "0%", "80%", "1x"}},
        {"intensity 50 decreased", fromFile, {"15.00 px", "4167%", "80%", "80%", "1x"}},
        {"the steps' caps", atTen, {"10.00 px", "1000%", "80%", "80%", "20x"}},
        {"a tie rounds to even", tie, {"0.12 px", "200%", "80%", "80%", "1x"}},
        {"the widest values", LargestSettings(), {"20.00 px", "10000%", "100%", "100%", "20x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(ParameterValueText(c.params, row), c.texts[row]) << "row " << row;
        EXPECT_EQ(ParameterValueText(c.params, 5), "");
    }
}

} // namespace
