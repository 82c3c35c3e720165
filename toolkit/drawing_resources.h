#pragma once

#include <cstdint>

#include "platform/drawing_objects.h"
#include "platform/geometry.h"

// The one drawing scheme every window paints with: a palette derived from a
// base colour, and fixed sets of brushes, pens and fonts looked up by small
// ids. GuiResourcesInit builds it once before any window exists;
// GuiResourcesShutdown releases it after the last window is gone. The
// lookups lend their objects: callers select them and never delete them.
//
// Colour ids: 1 base, 2 shade, 3 deeper shade, -1 dark, 0 light, 4 green,
// 101 accent; any other id is black. Brush, pen and font ids outside their
// tables answer id 1 of that kind.

// rgb[0] red, rgb[1] green, rgb[2] blue, each 0..255. Logging is on only when
// logEnabled is exactly 1; logDir is then the log file's folder.
void GuiResourcesInit(const int rgb[3], int logEnabled, const char* logDir);
void GuiResourcesShutdown();

ColorRef ColourById(int id);
// Never null; the same object for the same id until shutdown.
const Brush* BrushById(int id);
const Pen* PenById(int id);
const Font* FontById(int id);

// The toolkit's one way of making a font. The flags are 0 or 1.
void CreateFontHelper(Font* font, int height, int width, int escapement, int orientation,
                      int weight, uint8_t italic, uint8_t underline, uint8_t strikeOut,
                      const char* face);
