// The program's icon: a magnifying glass over a landscape with a crisp
// edge, 32 x 32, in the button images' palette; a blank is see-through.

#include "platform/bitmap_resources.h"
#include "resources/program_resources.h"

namespace {

// Draws the icon as text, one character for each pixel, and hands it to the platform as a table
// with a single entry.
constexpr const char* kIcon[] = {
    "                                ",
    "                                ",
    "          ######                ",
    "        ##########              ",
    "      ###CCCCCCCC###            ",
    "     ###CCCCCCCCCC###           ",
    "    ##CCYYYCCCCCCCCw##          ",
    "    ##CYYYYYCCCCCCww##          ",
    "   ##CCYYYYYCCCCwwggg##         ",
    "   #CCCYYYYYCCwwwggggg#         ",
    "  ##CCCYYYYYCwwggggggg##        ",
    "  ##CCCCYYYwwggggggggg##        ",
    "  ##CCCCCwwwgggggggggg##        ",
    "  ##CCCCwwgggggggggggg##        ",
    "  ##CCwwgggggggggggggg##        ",
    "  ##wwwggggggggggggggg##        ",
    "   #wggggggggggggggggg#         ",
    "   ##gggggggggggggggg##         ",
    "    ##gggggggggggggg##          ",
    "    ##gggggggggggggg###         ",
    "     ###gggggggggg###y##        ",
    "      ###gggggggg###yyy##       ",
    "        ########## ##yyy##      ",
    "          ######    ##yyy##     ",
    "                     ##yyy##    ",
    "                      ##yyy##   ",
    "                       ##yyy##  ",
    "                        ##yyy#  ",
    "                         ##yy   ",
    "                          ##    ",
    "                                ",
    "                                ",
};

// The id comes first, then width, height and rows. The sizes must agree with the drawing above, 32
// strings of 32 characters. Ids start at 1, since an icon of 0 in WindowClass means none.
constexpr BitmapResource kIcons[] = {
    {1, 32, 32, kIcon},
};

} // namespace

// The count is taken from the array, so another icon needs only another entry. The table has
// static storage and outlives the call.
void InstallIcons()
{
    InstallIconTable(kIcons, sizeof(kIcons) / sizeof(kIcons[0]));
}
