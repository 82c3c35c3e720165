/*
 * Checks the default system colours, the black answer for indexes outside the table, and an
 * override that changes one colour until the reset.
 */
#include "platform/system_colours.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemColours, ClassicTableAndTestOverride)
{
    const struct {
        SystemColour which;
        ColorRef colour;
    } cases[] = {
        {SystemColour::ButtonFace, Rgb(192, 192, 192)},  {SystemColour::ButtonHighlight, Rgb(255, 255, 255)},
        {SystemColour::ButtonShadow, Rgb(128, 128, 128)}, {SystemColour::DarkShadow3D, Rgb(64, 64, 64)},
        {SystemColour::Light3D, Rgb(223, 223, 223)},     {SystemColour::WindowText, Rgb(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.which));
        EXPECT_EQ(GetSystemColour(c.which), c.colour);
    }
    // Both ends are tried: one below the first index and one past the last.
    EXPECT_EQ(GetSystemColour(SystemColour(-1)), Rgb(0, 0, 0));
    EXPECT_EQ(GetSystemColour(SystemColour(kSystemColourCount)), Rgb(0, 0, 0));

    SetSystemColour(SystemColour::ButtonFace, Rgb(10, 200, 30));
    EXPECT_EQ(GetSystemColour(SystemColour::ButtonFace), Rgb(10, 200, 30));
    EXPECT_EQ(GetSystemColour(SystemColour::ButtonShadow), Rgb(128, 128, 128));
    // The override outlives the test body if it is not reset, and would change what later tests in
    // the process read.
    ResetSystemColours();
    EXPECT_EQ(GetSystemColour(SystemColour::ButtonFace), Rgb(192, 192, 192));
}

} // namespace
