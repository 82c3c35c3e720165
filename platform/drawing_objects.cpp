/*
 * Supplies the stock font, whose positive height means a 12-pixel cell.
 */
#include "platform/drawing_objects.h"

Font SystemFont()
{
    Font font;
    font.height = 12;
    font.weight = 700;
    return font;
}
