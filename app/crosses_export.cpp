#include "app/crosses_export.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/main_frame.h"
#include "app/number_text.h"
#include "app/path_join.h"
#include "app/whole_text_file.h"
#include "engine/image_buffer.h"

namespace {

struct Marker {
    int32_t x, y;
};

bool IsStrongPureRed(const ImageBuffer& image, int32_t x, int32_t y)
{
    return image.RedAt(x, y) > 1000 && image.GreenAt(x, y) == 0 && image.BlueAt(x, y) == 0;
}

bool IsMarker(const ImageBuffer& image, int32_t x, int32_t y)
{
    return IsStrongPureRed(image, x, y) && IsStrongPureRed(image, x - 1, y) && IsStrongPureRed(image, x + 1, y) &&
           IsStrongPureRed(image, x, y - 1) && IsStrongPureRed(image, x, y + 1);
}

} // namespace

std::string CrossesText(const ImageBuffer& original)
{
    if (!original.valid)
        return "";
    // The scan runs along the rows, where the samples lie next to each other
    // in memory; walking a large photo column by column would miss the cache
    // at every point. The few markers are then put into column order.
    std::vector<Marker> markers;
    for (int32_t y = 1; y < original.height - 1; ++y)
        for (int32_t x = 1; x < original.width - 1; ++x)
            if (IsMarker(original, x, y))
                markers.push_back({x, y});
    std::stable_sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) { return a.x < b.x; });

    std::string text;
    for (const Marker& m : markers)
        text += FormatInteger(m.x) + "\t" + FormatInteger(m.y) + "\r\n";
    return text;
}

bool WriteCrossesFile(const std::string& directory, const ImageBuffer& original)
{
    if (directory.empty())
        return false;
    try {
        return WriteWholeTextFile(JoinPath(directory, kCrossesFileName), CrossesText(original));
    } catch (const std::bad_alloc&) {
        return false; // a solid red photo gives a text of hundreds of megabytes
    }
}

// F9: the markers of the original, whichever image the view shows, into the
// start directory. Nothing is shown either way.
void MainFrame::ExportCrosses()
{
    WriteCrossesFile(startDirectory, original);
}
