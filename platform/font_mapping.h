#pragma once

// For the platform layer's own use: turning font descriptors into Qt fonts.

#include <QFont>
#include <QString>
#include <string>

#include "platform/drawing_objects.h"

// True when a QGuiApplication exists, so that fonts may be made and text drawn.
bool FontsAvailable();

// The installed family that stands for a face name: the classic desktop
// faces map, case-insensitively, to their metric-compatible Liberation
// families; "" is the sans family; any other name is passed through.
QString ResolveFaceName(const std::string& face);

// A Qt font for the descriptor: unantialiased, fully hinted, no kerning.
// Call only while FontsAvailable().
QFont ToQFont(const Font& font);
