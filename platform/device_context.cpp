/*
 * Draws pixels, lines, areas, text and bitmaps onto a Surface. Callers pass logical coordinates;
 * the drawing calls add the origin to get device coordinates and cut the result to clip, which is
 * kept in device coordinates and inside the surface's bounds. Lines and rectangles reach the
 * surface through Combine, which applies the raster operation; single pixels, fills, text and
 * copies write directly and ignore it. The touched area then goes to NoteDrawn, which extends
 * drawn and tells the surface. Selected objects, colours and modes stay in force until replaced. A
 * null surface leaves the clip empty, and nothing is drawn.
 */
#include "platform/device_context.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/font_mapping.h"
#include "platform/qt_geometry.h"
#include "platform/surface.h"

namespace {

Rect Normalised(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The raster operation's truth table, applied bit by bit to 0x00BBGGRR.
ColorRef ApplyRop(RasterOp op, ColorRef p, ColorRef d)
{
    // Each of the table's four bits switches on one combination of pen bit p and destination bit
    // d. Operation 7 gives 6, binary 0110, so p & ~d and ~p & d are joined: an exclusive or, which
    // a second drawing undoes. Operation 13 gives 12, which is p alone.
    const uint32_t table = uint32_t(op) - 1;
    uint32_t r = 0;
    if (table & 8)
        r |= p & d;
    if (table & 4)
        r |= p & ~d;
    if (table & 2)
        r |= ~p & d;
    if (table & 1)
        r |= ~p & ~d;
    return r & 0x00FFFFFFu;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

DeviceContext::DeviceContext(Surface* surface)
    : DeviceContext(surface, surface ? surface->Bounds() : Rect{})
{
}

// The clip is cut to the surface here, and later changes keep it so; code that writes pixels
// relies on that instead of checking the surface's bounds.
DeviceContext::DeviceContext(Surface* surface, const Rect& deviceClip, Point origin)
    : surface(surface)
    , clip(surface ? Intersection(deviceClip, surface->Bounds()) : Rect{})
    , origin(origin)
    , font(SystemFont())
{
}

DeviceContext::~DeviceContext() = default;

// --- coordinates and clipping ---

Point DeviceContext::SetViewportOrigin(Point to)
{
    const Point before = origin;
    origin = to;
    return before;
}

Rect DeviceContext::GetClipBox() const
{
    return Offset(clip, Point{-origin.x, -origin.y});
}

// Replaces the clip instead of narrowing it. Null opens the whole surface, even where the
// constructor was given a smaller clip.
void DeviceContext::SetClipRect(const Rect* logical)
{
    if (!surface)
        return;
    clip = logical ? Intersection(Offset(*logical, origin), surface->Bounds()) : surface->Bounds();
}

void DeviceContext::IntersectClipRect(const Rect& logical)
{
    clip = Intersection(clip, Offset(logical, origin));
}

// Takes device coordinates. The empty clip of a context without a surface makes this return before
// surface is used.
void DeviceContext::NoteDrawn(const Rect& area)
{
    const Rect a = Intersection(area, clip);
    if (a.IsEmpty())
        return;
    drawn = BoundingUnion(drawn, a);
    surface->MarkChanged(a);
}

// --- objects and modes ---

Pen DeviceContext::SelectPen(const Pen& next)
{
    return std::exchange(pen, next);
}

Brush DeviceContext::SelectBrush(const Brush& next)
{
    return std::exchange(brush, next);
}

Font DeviceContext::SelectFont(const Font& next)
{
    return std::exchange(font, next);
}

ColorRef DeviceContext::SetTextColor(ColorRef colour)
{
    return std::exchange(textColour, colour & 0x00FFFFFFu);
}

ColorRef DeviceContext::SetBkColor(ColorRef colour)
{
    return std::exchange(bkColour, colour & 0x00FFFFFFu);
}

BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode)
{
    return std::exchange(bkMode, mode);
}

uint32_t DeviceContext::SetTextAlign(uint32_t flags)
{
    return std::exchange(textAlign, flags);
}

RasterOp DeviceContext::SetROP2(RasterOp op)
{
    // Values outside 1 to 16 would not fit the four-bit table of ApplyRop, so they leave the
    // current operation in place.
    if (int32_t(op) < 1 || int32_t(op) > 16)
        return rop;
    return std::exchange(rop, op);
}

StretchMode DeviceContext::SetStretchBltMode(StretchMode mode)
{
    return std::exchange(stretchMode, mode);
}

MapMode DeviceContext::SetMapMode(MapMode mode)
{
    return std::exchange(mapMode, mode);
}

// --- pixels ---

void DeviceContext::Combine(int32_t dx, int32_t dy, ColorRef colour)
{
    // This test also keeps the surface access below in range. Combine reports nothing; its callers
    // pass the whole area to NoteDrawn once.
    if (!clip.Contains(Point{dx, dy}))
        return;
    const ColorRef next =
        rop == RasterOp::CopyPen ? colour : ApplyRop(rop, colour, surface->Pixel(dx, dy));
    surface->SetPixel(dx, dy, next);
}

ColorRef DeviceContext::SetPixel(int32_t x, int32_t y, ColorRef colour)
{
    const Point p{x + origin.x, y + origin.y};
    if (!surface || !clip.Contains(p))
        return kInvalidColour;
    surface->SetPixel(p.x, p.y, colour);
    NoteDrawn(Rect{p.x, p.y, p.x + 1, p.y + 1});
    return colour & 0x00FFFFFFu;
}

ColorRef DeviceContext::GetPixel(int32_t x, int32_t y) const
{
    const Point p{x + origin.x, y + origin.y};
    if (!surface || !clip.Contains(p))
        return kInvalidColour;
    return surface->Pixel(p.x, p.y);
}

// --- lines ---

Point DeviceContext::MoveTo(int32_t x, int32_t y)
{
    return std::exchange(position, Point{x, y});
}

void DeviceContext::LineTo(int32_t x, int32_t y)
{
    // The position moves even when nothing can be drawn, so the next line still starts at the
    // right place.
    const Point from = std::exchange(position, Point{x, y});
    if (!surface || pen.style == PenStyle::Null)
        return;

    // Bresenham's walk from the start towards the end point, which it never
    // paints; every pixel of the walk is distinct.
    int64_t x0 = int64_t(from.x) + origin.x, y0 = int64_t(from.y) + origin.y;
    const int64_t x1 = int64_t(x) + origin.x, y1 = int64_t(y) + origin.y;
    const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // dy is negative, so err balances the two axes. From (0, 0) to (3, 1) dx is 3, dy is -1 and
    // err starts at 2; the walk is (0, 0), (1, 0), (2, 1) and stops on reaching (3, 1).
    int64_t err = dx + dy;
    std::vector<Point> walk;
    walk.reserve(size_t(std::max(dx, -dy)));
    while (x0 != x1 || y0 != y1) {
        walk.push_back(Point{int32_t(x0), int32_t(y0)});
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    if (walk.empty())
        return;

    const int32_t width = std::max(pen.width, 1);
    Rect bounds{walk.front().x, walk.front().y, walk.front().x + 1, walk.front().y + 1};
    for (const Point& p : walk)
        bounds = Rect{std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x + 1),
                      std::max(bounds.bottom, p.y + 1)};

    if (width == 1) {
        for (const Point& p : walk)
            Combine(p.x, p.y, pen.colour);
        NoteDrawn(bounds);
        return;
    }

    // A wide pen is a square of `width` pixels around each point of the walk;
    // the union is painted once, so raster operations still cancel.
    const int32_t before = width / 2, after = width - before;
    // A pen of width 3 covers one pixel before and one after each point (before 1, after 2, the
    // end being exclusive); width 4 covers two before and one after. The - 1 turns the exclusive
    // bounds back into the last point.
    const Rect area{bounds.left - before, bounds.top - before, bounds.right - 1 + after, bounds.bottom - 1 + after};
    const Rect visible = Intersection(area, clip);
    if (visible.IsEmpty())
        return;
    std::vector<uint8_t> mask(size_t(visible.Width()) * size_t(visible.Height()), 0);
    for (const Point& p : walk) {
        const Rect square = Intersection(Rect{p.x - before, p.y - before, p.x + after, p.y + after}, visible);
        for (int32_t yy = square.top; yy < square.bottom; ++yy)
            for (int32_t xx = square.left; xx < square.right; ++xx)
                mask[size_t(yy - visible.top) * size_t(visible.Width()) + size_t(xx - visible.left)] = 1;
    }
    for (int32_t yy = visible.top; yy < visible.bottom; ++yy)
        for (int32_t xx = visible.left; xx < visible.right; ++xx)
            if (mask[size_t(yy - visible.top) * size_t(visible.Width()) + size_t(xx - visible.left)])
                Combine(xx, yy, pen.colour);
    NoteDrawn(visible);
}

// --- areas ---

void DeviceContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!surface)
        return;
    const Rect area = Offset(Normalised(left, top, right, bottom), origin);
    const Rect visible = Intersection(area, clip);
    if (visible.IsEmpty())
        return;
    const bool outline = pen.style != PenStyle::Null;
    const bool fill = brush.style != BrushStyle::Null;
    // Without an outline w is 0 and no pixel counts as edge, so the brush reaches the border.
    const int32_t w = outline ? std::max(pen.width, 1) : 0;
    for (int32_t y = visible.top; y < visible.bottom; ++y) {
        // Edges are measured from the unclipped area, so a clip that cuts the rectangle does not
        // give it a new outline. With left 0, right 10 and w 1 the outline takes columns 0 and 9,
        // inside the rectangle.
        const bool edgeRow = y < area.top + w || y >= area.bottom - w;
        for (int32_t x = visible.left; x < visible.right; ++x) {
            if (edgeRow || x < area.left + w || x >= area.right - w)
                Combine(x, y, pen.colour);
            else if (fill)
                Combine(x, y, brush.colour);
        }
    }
    NoteDrawn(visible);
}

// Expects device coordinates: callers add the origin, and adding it here too would shift the fill
// twice.
void DeviceContext::FillDevice(const Rect& area, ColorRef colour)
{
    if (!surface)
        return;
    const Rect visible = Intersection(area, clip);
    if (visible.IsEmpty())
        return;
    surface->Fill(visible, colour);
    NoteDrawn(visible);
}

void DeviceContext::FillRect(const Rect& rect, const Brush& with)
{
    if (with.style == BrushStyle::Null)
        return;
    FillDevice(Offset(rect, origin), with.colour);
}

void DeviceContext::FillSolidRect(const Rect& rect, ColorRef colour)
{
    // The colour stays set as background colour after the call, so later opaque text uses it.
    SetBkColor(colour);
    FillDevice(Offset(rect, origin), colour);
}

void DeviceContext::FillSolidRect(int32_t x, int32_t y, int32_t width, int32_t height, ColorRef colour)
{
    FillSolidRect(Rect{x, y, x + width, y + height}, colour);
}

void DeviceContext::FrameRect(const Rect& rect, const Brush& with)
{
    if (with.style == BrushStyle::Null || rect.IsEmpty())
        return;
    const Rect r = Offset(rect, origin);
    FillDevice(Rect{r.left, r.top, r.right, r.top + 1}, with.colour);
    FillDevice(Rect{r.left, r.bottom - 1, r.right, r.bottom}, with.colour);
    FillDevice(Rect{r.left, r.top + 1, r.left + 1, r.bottom - 1}, with.colour);
    FillDevice(Rect{r.right - 1, r.top + 1, r.right, r.bottom - 1}, with.colour);
}

// --- text ---

void DeviceContext::TextOut(int32_t x, int32_t y, std::string_view text)
{
    DrawText(x, y, 0, nullptr, text);
}

void DeviceContext::ExtTextOut(int32_t x, int32_t y, uint32_t options, const Rect* rect, std::string_view text)
{
    DrawText(x, y, options, rect, text);
}

void DeviceContext::DrawText(int32_t x, int32_t y, uint32_t options, const Rect* rect, std::string_view text)
{
    if (!surface || !surface->Image() || clip.IsEmpty())
        return;
    // The rectangle is filled before the checks on text and fonts, so a call with empty text still
    // paints the background.
    if (rect && (options & kTextOpaque))
        FillDevice(Offset(*rect, origin), bkColour);
    if (text.empty() || !FontsAvailable())
        return;

    Rect visible = clip;
    if (rect && (options & kTextClipped))
        visible = Intersection(visible, Offset(*rect, origin));
    if (visible.IsEmpty())
        return;

    const QFont qfont = ToQFont(font);
    const QFontMetrics metrics(qfont);
    const QString string = FromUtf8(text);
    const int width = metrics.horizontalAdvance(string);
    const int ascent = metrics.ascent();
    const int height = metrics.ascent() + metrics.descent();

    // The cell's corner relative to the reference point, along the text.
    int left = 0, top = 0;
    // The default puts the top left corner of the cell at the reference point. A centred text 50
    // wide gets left -25; a baseline alignment with ascent 12 gets top -12.
    switch (textAlign & kAlignHorizontalMask) {
    case kAlignCenter: left = -width / 2; break;
    case kAlignRight: left = -width; break;
    default: break;
    }
    switch (textAlign & kAlignVerticalMask) {
    case kAlignBaseline: top = -ascent; break;
    case kAlignBottom: top = -height; break;
    default: break;
    }

    QPainter painter(surface->Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // Set before the translation and rotation, since the clip is in device coordinates.
    painter.setClipRect(ToQRect(visible));
    painter.translate(x + origin.x, y + origin.y);
    // Escapement counts tenths of a degree anticlockwise, while QPainter turns clockwise: 900
    // becomes -90, text running upwards.
    if (font.escapement != 0)
        painter.rotate(-font.escapement / 10.0);

    const QRect cell(left, top, width, height);
    if (bkMode == BackgroundMode::Opaque)
        painter.fillRect(cell, ToQColor(bkColour));
    painter.setFont(qfont);
    painter.setPen(ToQColor(textColour));
    painter.drawText(QPoint(left, top + ascent), string);

    // Glyphs can reach beyond their advance width, so the reported area joins their bounding box
    // with the cell, follows the rotation and gains one pixel for rounding. The transform has to
    // be read before painter.end.
    const QRect ink = metrics.boundingRect(string).translated(left, top + ascent).united(cell);
    const QRect touched = painter.transform().mapRect(ink).adjusted(-1, -1, 1, 1);
    painter.end();
    NoteDrawn(Intersection(visible, Rect{touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1}));
}

Size DeviceContext::GetTextExtent(std::string_view text) const
{
    return GetTextExtentEx(text, 0, nullptr);
}

// Measures the whole text, and through fit also says how many of its UTF-8 bytes fit into
// maxExtent: 2 when a leading é fits but nothing after it.
Size DeviceContext::GetTextExtentEx(std::string_view text, int32_t maxExtent, int32_t* fit) const
{
    if (fit)
        *fit = 0;
    if (!FontsAvailable())
        return Size{};
    const QFontMetrics metrics(ToQFont(font));
    const QString string = FromUtf8(text);
    const Size extent{metrics.horizontalAdvance(string), metrics.ascent() + metrics.descent()};
    if (fit) {
        // Grow the prefix one whole character at a time while it fits.
        qsizetype units = 0;
        while (units < string.size()) {
            qsizetype next = units + 1;
            if (string.at(units).isHighSurrogate() && next < string.size() && string.at(next).isLowSurrogate())
                ++next;
            // The prefix is measured afresh each time, because kerning can make it differ from the
            // sum of its characters.
            if (metrics.horizontalAdvance(string.left(next)) > maxExtent)
                break;
            units = next;
        }
        *fit = int32_t(string.left(units).toUtf8().size());
    }
    return extent;
}

// --- bitmaps ---

void DeviceContext::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Surface& source, int32_t sx,
                           int32_t sy)
{
    if (!surface || w <= 0 || h <= 0)
        return;
    const Rect target = Offset(Rect{x, y, x + w, y + h}, origin);
    // Only what lies on the source is drawn: shift the source's bounds onto the target.
    const Rect fromSource = Offset(source.Bounds(), Point{target.left - sx, target.top - sy});
    // With target.left 100, sx 5 and a source 20 wide, the source spans 95 to 115, so columns from
    // 115 on keep their old pixels.
    const Rect visible = Intersection(Intersection(target, fromSource), clip);
    if (visible.IsEmpty())
        return;
    // Read first, so that a copy within one surface sees the old pixels.
    std::vector<ColorRef> pixels;
    pixels.reserve(size_t(visible.Width()) * size_t(visible.Height()));
    for (int32_t yy = visible.top; yy < visible.bottom; ++yy)
        for (int32_t xx = visible.left; xx < visible.right; ++xx)
            pixels.push_back(source.Pixel(sx + (xx - target.left), sy + (yy - target.top)));
    size_t i = 0;
    for (int32_t yy = visible.top; yy < visible.bottom; ++yy)
        for (int32_t xx = visible.left; xx < visible.right; ++xx)
            surface->SetPixel(xx, yy, pixels[i++]);
    NoteDrawn(visible);
}

void DeviceContext::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& source, int32_t sx,
                           int32_t sy)
{
    if (!source.surface)
        return;
    // sx and sy are logical in the source context, so its own origin is added; its clip does not
    // limit what is read.
    BitBlt(x, y, w, h, *source.surface, sx + source.origin.x, sy + source.origin.y);
}

// Returns 0 when the input is refused, and srcHeight otherwise, even with all of it clipped away.
// No length comes with bits, so the caller must guarantee the rows that the header announces.
int32_t DeviceContext::StretchDIBits(int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight,
                                     int32_t xSrc, int32_t ySrc, int32_t srcWidth, int32_t srcHeight,
                                     const void* bits, const BitmapInfo* info)
{
    if (!surface || !surface->Image() || !bits || !info)
        return 0;
    const BitmapInfoHeader& header = info->bmiHeader;
    if (header.biBitCount != 24 || header.biCompression != kBiRgb || header.biWidth <= 0 || header.biHeight == 0)
        return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;

    const int64_t dibWidth = header.biWidth;
    const bool bottomUp = header.biHeight > 0;
    // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const int64_t dibRows = bottomUp ? int64_t(header.biHeight) : -int64_t(header.biHeight);
    const int64_t rowBytes = int64_t(DibRowBytes24(uint64_t(dibWidth)));

    const Rect target = Offset(Rect{xDest, yDest, xDest + destWidth, yDest + destHeight}, origin);
    const Rect visible = Intersection(target, clip);
    if (visible.IsEmpty())
        return srcHeight;

    // Destination pixel i takes the source pixel under its centre:
    // floor((i + 0.5) * src / dest), in integers.
    std::vector<int64_t> columnOffset(size_t(visible.Width()));
    for (int32_t xx = visible.left; xx < visible.right; ++xx) {
        const int64_t i = xx - target.left;
        // Shrinking 4 columns to 2 with xSrc 0 takes columns 1 and 3: (1 * 4) / 4 and (3 * 4) / 4.
        const int64_t column = xSrc + ((2 * i + 1) * srcWidth) / (2 * int64_t(destWidth));
        // -1 marks a column outside the bitmap; its destination pixels stay as they are.
        columnOffset[size_t(xx - visible.left)] = column >= 0 && column < dibWidth ? 3 * column : -1;
    }

    const uint8_t* base = static_cast<const uint8_t*>(bits);
    QImage* image = surface->Image();
    for (int32_t yy = visible.top; yy < visible.bottom; ++yy) {
        const int64_t j = yy - target.top;
        const int64_t fromTop = ((2 * j + 1) * srcHeight) / (2 * int64_t(destHeight));
        // ySrc counts from the bitmap's bottom row. With srcHeight 4 and ySrc 0, a fromTop of 0
        // gives fromBottom 3: memory row 3 of a four-row bottom-up bitmap, row 0 of a top-down
        // one.
        const int64_t fromBottom = int64_t(ySrc) + srcHeight - 1 - fromTop;
        if (fromBottom < 0 || fromBottom >= dibRows)
            continue;
        const int64_t memoryRow = bottomUp ? fromBottom : dibRows - 1 - fromBottom;
        const uint8_t* in = base + memoryRow * rowBytes;
        QRgb* out = reinterpret_cast<QRgb*>(image->scanLine(yy));
        for (int32_t xx = visible.left; xx < visible.right; ++xx) {
            const int64_t offset = columnOffset[size_t(xx - visible.left)];
            // The bytes of a pixel run blue, green, red, and qRgb adds full alpha.
            if (offset >= 0)
                out[xx] = qRgb(in[offset + 2], in[offset + 1], in[offset]);
        }
    }
    NoteDrawn(visible);
    return srcHeight;
}
