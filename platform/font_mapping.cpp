/*
 * Turns font descriptors into Qt fonts: a fixed table picks the family, then style, size and
 * stretch are set on the resulting QFont. Size has to come before stretch, because the stretch is
 * worked out from widths measured at the final size.
 */
#include "platform/font_mapping.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cctype>

namespace {

// Pixel size asked for when a font gives no height.
constexpr int kDefaultPixelSize = 12;

std::string Lower(const std::string& text)
{
    std::string out = text;
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 pass
    // through unsigned char first.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool FontsAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString ResolveFaceName(const std::string& face)
{
    static const struct {
        const char* face;
        const char* family;
    } kFaces[] = {
        {"", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},
        {"verdana", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"lucida console", "Liberation Mono"},
        {"consolas", "Liberation Mono"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
    };
    // The table's names are lower case, so "Arial" must be lowered before the exact comparison can
    // match. A name not listed goes back in its own case.
    const std::string key = Lower(face);
    for (const auto& entry : kFaces)
        if (key == entry.face)
            return QString::fromLatin1(entry.family);
    return QString::fromStdString(face);
}

QFont ToQFont(const Font& font)
{
    QFont out(ResolveFaceName(font.face));
    out.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    out.setHintingPreference(QFont::PreferFullHinting);
    out.setKerning(false);
    out.setWeight(QFont::Weight(font.weight <= 0 ? 400 : std::clamp(font.weight, 1, 1000)));
    out.setItalic(font.italic);
    out.setUnderline(font.underline);
    out.setStrikeOut(font.strikeOut);

    if (font.height < 0) {
        // The character height: the em square, without the internal leading.
        out.setPixelSize(std::max(1, -font.height));
    } else if (font.height > 0) {
        // The cell height (ascent + descent): the largest em whose cell fits.
        const auto cellAt = [&out](int pixels) {
            out.setPixelSize(pixels);
            const QFontMetrics metrics(out);
            return metrics.ascent() + metrics.descent();
        };
        // Guesses 7/8 of the cell, then steps to the answer: height 12 starts at 10, goes down
        // while the cell is too tall, then up while the next size still fits.
        int pixels = std::max(1, font.height * 7 / 8);
        while (pixels > 1 && cellAt(pixels) > font.height)
            --pixels;
        while (pixels < 4 * font.height && cellAt(pixels + 1) <= font.height)
            ++pixels;
        // cellAt leaves the last size it tried on the font, which may be one too large, so the
        // chosen size is set again.
        out.setPixelSize(pixels);
    } else {
        out.setPixelSize(kDefaultPixelSize);
    }

    if (font.width > 0) {
        // Stretch is a percentage of the natural width: asking for 9 where the face averages 6
        // gives 150.
        const int average = QFontMetrics(out).averageCharWidth();
        if (average > 0)
            out.setStretch(std::clamp(font.width * 100 / average, 1, 4000));
    }
    return out;
}
