/*
 * Paints small pictograms from hard-coded rectangles and pixels. DrawGlyph wraps the device
 * context and the reference point in a Place, then picks one painter by code; the painters speak
 * only in offsets and Place adds the reference point. Painters that take a colour can be drawn
 * twice, as shadow and figure, while the others carry their own colours. Nothing is kept between
 * calls. Within a painter the order of the calls matters wherever shapes overlap, because the
 * later one covers the earlier.
 */
#include "toolkit/glyphs.h"

#include <utility>

#include "platform/device_context.h"
#include "toolkit/drawing_resources.h"

namespace {

// Offsets from the reference point: Fill(l, t, w, h) and Pixel(i, j).
class Place {
public:
    Place(DeviceContext* dc, int x, int y) : dc(dc), x(x), y(y) {}

    // The last two numbers are a size, not a corner: Fill(0, 3, 8, 5) covers columns 0 to 7 and
    // rows 3 to 7.
    void Fill(int l, int t, int w, int h, ColorRef c) const { dc->FillSolidRect(x + l, y + t, w, h, c); }
    void Pixel(int i, int j, ColorRef c) const { dc->SetPixel(x + i, y + j, c); }
    // The same pen moved by (dx, dy).
    Place Moved(int dx, int dy) const { return Place(dc, x + dx, y + dy); }

private:
    // Borrowed from the caller of DrawGlyph; a Place and its moved copies live only as long as
    // that call.
    DeviceContext* dc;
    int x, y;
};

ColorRef Grey(int g)
{
    return Rgb(g, g, g);
}

// Shadowed figures are drawn twice: the shadow one pixel right and down,
// then the figure in place over it.
template <typename Shape>
void Shadowed(const Place& at, ColorRef shadow, ColorRef figure, Shape shape)
{
    // The shadow has to come first, since the two shapes overlap in most of their pixels and the
    // figure must win there.
    shape(at.Moved(1, 1), shadow);
    shape(at, figure);
}

void RightArrow(const Place& p, ColorRef c)
{
    // The shaft fills rows 3 to 7. The head then narrows column by column around row 5, from nine
    // rows at column 6 to the single tip pixel at column 10.
    p.Fill(0, 3, 8, 5, c);
    p.Fill(6, 1, 1, 9, c);
    p.Fill(7, 2, 1, 7, c);
    p.Fill(8, 3, 1, 5, c);
    p.Fill(9, 4, 1, 3, c);
    p.Fill(10, 5, 1, 1, c);
}

void TurningLeftArrow(const Place& p, ColorRef c)
{
    // The head points left, growing from the tip at column 3 to seven rows at column 6. The shaft
    // runs right along rows 5 to 7 and bends down through columns 10 to 12 to row 10.
    p.Fill(3, 6, 1, 1, c);
    p.Fill(4, 5, 1, 3, c);
    p.Fill(5, 4, 1, 5, c);
    p.Fill(6, 3, 1, 7, c);
    p.Fill(7, 5, 1, 3, c);
    p.Fill(8, 5, 1, 3, c);
    p.Fill(9, 5, 1, 3, c);
    p.Fill(10, 5, 1, 6, c);
    p.Fill(11, 5, 1, 6, c);
    p.Fill(12, 6, 1, 5, c);
}

void LetterN(const Place& p, ColorRef c)
{
    p.Fill(1, 3, 2, 8, c);
    p.Fill(6, 3, 2, 8, c);
    // The diagonal steps down one row per column. Columns 3 to 5 bridge the gap between the
    // uprights; columns 6 and 7 fall inside the right one and add no new pixels.
    for (int k = 0; k <= 4; ++k)
        p.Fill(3 + k, 4 + k, 1, 3, c);
}

// One pass of the tick, from its origin (ox, oy) given as offsets.
void TickPass(const Place& p, int ox, int oy, ColorRef c)
{
    // The short stroke falls from (ox - 2, oy - 2) to (ox + 2, oy + 2), and the single pixels
    // after it thicken it towards the joint.
    for (int k = 0; k <= 4; ++k)
        p.Pixel(ox - 2 + k, oy - 2 + k, c);
    p.Pixel(ox, oy - 1, c);
    p.Pixel(ox + 1, oy, c);
    p.Pixel(ox + 2, oy + 1, c);
    p.Pixel(ox + 2, oy, c);
    p.Pixel(ox + 2, oy - 1, c);
    // The long stroke is three parallel diagonals of 6, 4 and 2 pixels, so it is thick at the
    // joint and thins out to one pixel at its tip, (ox + 8, oy - 4).
    for (int k = 0; k <= 5; ++k)
        p.Pixel(ox + 3 + k, oy + 1 - k, c);
    for (int k = 0; k <= 3; ++k)
        p.Pixel(ox + 3 + k, oy - k, c);
    p.Pixel(ox + 3, oy - 1, c);
    p.Pixel(ox + 4, oy - 2, c);
}

void Cross(const Place& p)
{
    const ColorRef stroke = Rgb(210, 0, 0);
    // Both strokes advance together, one falling and one rising, each two pixels high, and they
    // cross at columns 5 and 6.
    for (int k = 0; k <= 5; ++k) {
        p.Fill(3 + k, 1 + k, 1, 2, stroke);
        p.Fill(3 + k, 6 - k, 1, 2, stroke);
    }
    p.Pixel(9, 1, stroke);
    // The dark and soft pixels lie beside the red strokes, below or to the right of them, and
    // cover none of the red.
    const ColorRef dark = Rgb(50, 50, 50);
    p.Pixel(9, 2, dark);
    p.Pixel(8, 3, dark);
    p.Pixel(7, 4, dark);
    p.Pixel(5, 6, dark);
    p.Pixel(4, 7, dark);
    p.Pixel(9, 7, dark);
    const ColorRef soft = Rgb(160, 128, 128);
    p.Pixel(9, 6, soft);
    p.Pixel(8, 5, soft);
}

void LitLamp(const Place& p)
{
    p.Fill(3, 3, 3, 3, Rgb(0, 192, 0));
    p.Fill(3, 2, 2, 1, Rgb(0, 255, 0));
    p.Fill(2, 3, 1, 2, Rgb(0, 255, 0));
    p.Fill(3, 6, 3, 1, Rgb(0, 128, 0));
    p.Fill(6, 3, 1, 3, Rgb(0, 128, 0));
    // These two pixels repaint one end of each dark edge in a middle green, so they have to follow
    // the edges; there the bright rim meets the dark one.
    p.Fill(6, 3, 1, 1, Rgb(0, 160, 0));
    p.Fill(3, 6, 1, 1, Rgb(0, 160, 0));
}

void UnlitLamp(const Place& p)
{
    // The square covers columns and rows 2 to 6, the full extent of LitLamp, so drawing code 3 at
    // the same point wipes out a lit lamp.
    p.Fill(2, 2, 5, 5, ColourById(1));
    p.Fill(4, 4, 1, 1, Rgb(92, 92, 92));
}

void Tile(const Place& p, ColorRef ground)
{
    p.Fill(0, 0, 15, 15, ground);
}

void ThreeArrowsTile(const Place& p)
{
    // The ground covers the whole tile, so in this and the other tile painters it has to be laid
    // before the figures.
    Tile(p, Grey(230));
    const ColorRef c = Grey(128);
    p.Fill(2, 7, 11, 1, c);
    p.Pixel(11, 6, c);
    p.Pixel(11, 8, c);
    // The upper arrow is mirrored about row 7 by the lower one: row 4 answers to row 10, row 3 to
    // 11 and row 2 to 12. A change to one needs the same change in the other.
    p.Fill(5, 4, 6, 1, c);
    p.Pixel(9, 3, c);
    p.Pixel(9, 5, c);
    p.Pixel(4, 3, c);
    p.Pixel(3, 2, c);
    p.Fill(5, 10, 6, 1, c);
    p.Pixel(9, 9, c);
    p.Pixel(9, 11, c);
    p.Pixel(4, 11, c);
    p.Pixel(3, 12, c);
}

void ListTile(const Place& p)
{
    Tile(p, Grey(230));
    // A bar 4 wide in grey g; its two end pixels in grey e when e is given.
    struct Bar {
        int left, row, g, e;
    };
    const Bar bars[] = {
        {2, 1, 200, 0},   {2, 2, 140, 170}, {2, 4, 200, 0},  {2, 5, 150, 180}, {2, 7, 190, 0},
        {2, 8, 100, 120}, {2, 11, 210, 0},  {2, 12, 180, 0}, {9, 1, 200, 0},   {9, 2, 120, 170},
        {9, 4, 200, 0},   {9, 8, 180, 0},   {9, 9, 80, 100}, {9, 11, 210, 0},  {9, 12, 190, 0},
    };
    for (const Bar& b : bars) {
        p.Fill(b.left, b.row, 4, 1, Grey(b.g));
        // An e of 0 means plain ends, so black ends cannot be asked for. {2, 2, 140, 170} paints
        // columns 3 and 4 in grey 140 and columns 2 and 5 in grey 170.
        if (b.e) {
            p.Pixel(b.left, b.row, Grey(b.e));
            p.Pixel(b.left + 3, b.row, Grey(b.e));
        }
    }
}

void BlueGridTile(const Place& p)
{
    Tile(p, Grey(230));
    struct Square {
        int l, t, shade;
    };
    const Square squares[] = {
        {2, 2, 160},  {6, 2, 100},  {10, 2, 150}, {2, 6, 120},  {6, 6, 170},
        {10, 6, 250}, {2, 10, 200}, {6, 10, 200}, {10, 10, 70},
    };
    // The squares are 3 wide at a step of 4, which leaves one line of ground between them. Blue
    // stays full, so a lower shade means a deeper blue: 70 gives (70, 70, 255), while 250 is
    // nearly white.
    for (const Square& s : squares)
        p.Fill(s.l, s.t, 3, 3, Rgb(s.shade, s.shade, 255));
}

void LettersTile(const Place& p)
{
    Tile(p, Grey(90));
    // Four letters, one to each quarter: A at the upper left, C at the upper right, G at the lower
    // left and T at the lower right.
    const ColorRef a = Rgb(255, 0, 0);
    p.Fill(2, 3, 1, 4, a);
    p.Fill(5, 3, 1, 4, a);
    p.Pixel(3, 2, a);
    p.Pixel(4, 2, a);
    p.Fill(2, 4, 3, 1, a);
    const ColorRef c = Rgb(140, 140, 255);
    p.Fill(8, 3, 1, 3, c);
    p.Fill(9, 2, 2, 1, c);
    p.Fill(9, 6, 2, 1, c);
    p.Pixel(11, 3, c);
    p.Pixel(11, 5, c);
    const ColorRef g = Rgb(0, 255, 0);
    p.Fill(2, 9, 1, 3, g);
    p.Fill(3, 8, 2, 1, g);
    p.Fill(3, 12, 2, 1, g);
    p.Fill(5, 11, 1, 2, g);
    p.Fill(4, 10, 2, 1, g);
    const ColorRef t = Rgb(0, 255, 255);
    p.Fill(8, 8, 3, 1, t);
    p.Fill(9, 8, 1, 5, t);
}

void StaircaseTile(const Place& p)
{
    Tile(p, Grey(230));
    // The lower left half of a 3 x 3 grid of touching squares, 4 pixels each; the squares on the
    // diagonal are the darkest.
    p.Fill(2, 2, 4, 4, Grey(80));
    p.Fill(2, 6, 4, 4, Grey(192));
    p.Fill(6, 6, 4, 4, Grey(80));
    p.Fill(2, 10, 4, 4, Grey(210));
    p.Fill(6, 10, 4, 4, Grey(128));
    p.Fill(10, 10, 4, 4, Grey(80));
}

void SpecksTile(const Place& p)
{
    Tile(p, Grey(230));
    struct Speck {
        int cx, cy, centre, side, corner;
    };
    const Speck specks[] = {
        {4, 5, 100, 140, 180},
        {9, 7, 130, 170, 200},
        {11, 11, 130, 170, 200},
        {11, 4, 80, 120, 170},
    };
    // Each speck is a 3 x 3 blob that fades outwards from the centre through the sides to the
    // corners, which imitates a soft round dot.
    for (const Speck& s : specks) {
        p.Pixel(s.cx, s.cy, Grey(s.centre));
        p.Pixel(s.cx - 1, s.cy, Grey(s.side));
        p.Pixel(s.cx + 1, s.cy, Grey(s.side));
        p.Pixel(s.cx, s.cy - 1, Grey(s.side));
        p.Pixel(s.cx, s.cy + 1, Grey(s.side));
        p.Pixel(s.cx - 1, s.cy - 1, Grey(s.corner));
        p.Pixel(s.cx + 1, s.cy - 1, Grey(s.corner));
        p.Pixel(s.cx - 1, s.cy + 1, Grey(s.corner));
        p.Pixel(s.cx + 1, s.cy + 1, Grey(s.corner));
    }
    // The wide speck over x + 4 .. x + 7, y + 9 .. y + 11.
    p.Pixel(5, 10, Grey(100));
    p.Pixel(6, 10, Grey(100));
    for (const auto& [i, j] : {std::pair{5, 9}, {6, 9}, {5, 11}, {6, 11}, {4, 10}, {7, 10}})
        p.Pixel(i, j, Grey(140));
    for (const auto& [i, j] : {std::pair{4, 9}, {7, 9}, {4, 11}, {7, 11}})
        p.Pixel(i, j, Grey(180));
}

void Sparkle(const Place& p)
{
    // The reference point is the centre here, not a corner: the rays reach 4 pixels to each side,
    // so the sparkle needs 9 x 9 pixels around (x, y).
    p.Pixel(0, 0, Rgb(255, 210, 0));
    const ColorRef near = Rgb(255, 255, 0);
    p.Pixel(-1, 0, near);
    p.Pixel(1, 0, near);
    p.Pixel(0, -1, near);
    p.Pixel(0, 1, near);
    const ColorRef pale = Rgb(230, 230, 192);
    p.Pixel(-1, -1, pale);
    p.Pixel(1, -1, pale);
    p.Pixel(-1, 1, pale);
    p.Pixel(1, 1, pale);
    // Indexed by d - 2; the rays get paler with distance, from `pale` at 2 pixels to nearly white
    // at 4.
    const ColorRef rays[] = {pale, Rgb(240, 240, 230), Rgb(250, 250, 240)};
    for (int d = 2; d <= 4; ++d) {
        const ColorRef c = rays[d - 2];
        p.Pixel(-d, 0, c);
        p.Pixel(d, 0, c);
        p.Pixel(0, -d, c);
        p.Pixel(0, d, c);
    }
}

void StandingFigure(const Place& p)
{
    const ColorRef black = Rgb(0, 0, 0);
    // The upright starts at row -4, so this sign reaches above the reference point.
    p.Fill(3, -4, 1, 7, black);
    p.Pixel(2, -3, black);
    p.Pixel(2, -2, black);
    p.Pixel(2, 3, black);
    p.Pixel(3, 2, black);
    p.Pixel(3, 4, black);
    p.Pixel(4, 3, black);
    // The grey corners close the ring around (3, 3). That middle pixel is not painted and keeps
    // whatever was there.
    const ColorRef ring = Rgb(128, 128, 128);
    p.Pixel(2, 2, ring);
    p.Pixel(2, 4, ring);
    p.Pixel(4, 2, ring);
    p.Pixel(4, 4, ring);
}

void SmallTriangle(const Place& p)
{
    p.Fill(0, 0, 1, 3, Rgb(0, 0, 0));
    p.Fill(1, 1, 1, 1, Rgb(0, 0, 0));
}

} // namespace

void DrawGlyph(DeviceContext* dc, int x, int y, int code)
{
    if (!dc)
        return;
    const Place p(dc, x, y);
    switch (code) {
    case -4: Cross(p); break;
    case 1: Shadowed(p, Rgb(0, 0, 0), Rgb(92, 92, 255), RightArrow); break;
    case 2: LitLamp(p); break;
    case 3: UnlitLamp(p); break;
    case 4:
        // The grey pass lies one pixel right of and below the green one and has to come first, as
        // the shadow under it.
        TickPass(p, 3, 5, Rgb(100, 100, 100));
        TickPass(p, 2, 4, Rgb(0, 255, 0));
        break;
    case 5: Shadowed(p, Rgb(90, 90, 90), Rgb(192, 70, 192), TurningLeftArrow); break;
    // Both passes share one grey, so the arrow comes out flat and slightly thicker, without a
    // visible shadow.
    case 6: Shadowed(p, Grey(140), Grey(140), TurningLeftArrow); break;
    case 11: Shadowed(p, Rgb(70, 70, 70), Rgb(192, 50, 50), LetterN); break;
    case 199: ThreeArrowsTile(p); break;
    case 201: ListTile(p); break;
    case 202: BlueGridTile(p); break;
    case 203: LettersTile(p); break;
    case 204: StaircaseTile(p); break;
    case 205: SpecksTile(p); break;
    case 10000: Sparkle(p); break;
    case 10002: StandingFigure(p); break;
    case 20000: SmallTriangle(p); break;
    default:
        // The icon codes (7 to 10, 12 to 19, 10001) find no icon, and every
        // other code is outside the family.
        break;
    }
}
