#pragma once

class DeviceContext;

// Paints pictogram `code` straight into a device context, at fixed offsets
// from the reference point (x, y) in logical coordinates: arrows, a tick, a
// cross, two lamps, a letter, 15 x 15 tool tiles, a sparkle and two small
// signs, each made of solid fills and single pixels in fixed colours (only
// the unlit lamp, code 3, takes the base colour of the drawing scheme).
//
// Later drawing within a code covers earlier drawing. Nothing is selected
// and no mode is changed; only the fills leave the background colour at the
// colour of the last fill. A code outside the family draws nothing, and so
// do the icon codes (7 to 10, 12 to 19 and 10001): the program carries no
// icons for them.
void DrawGlyph(DeviceContext* dc, int x, int y, int code);
