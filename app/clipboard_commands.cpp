// Copying the shown image to the clipboard and pasting one as the original.

#include <new>
#include <utility>
#include <vector>

#include "app/main_frame.h"
#include "app/wait_cursor.h"
#include "platform/bitmap_info.h"

namespace {

constexpr const char* kNoBitmap = "No bitmap data available";
constexpr const char* kInvalidBitmap = "Invalid bitmap data";
constexpr const char* kNoMemoryToCopy = "Not enough memory to copy the image";

// The image's own header and display rows in one block, as the clipboard
// takes them; false, with `block` empty, when memory for it cannot be had.
bool PackDisplayBitmap(const ImageBuffer& image, std::vector<uint8_t>& block)
{
    const BitmapInfoHeader& header = image.dibHeader.bmiHeader;
    const uint64_t pixelBytes = uint64_t(image.stride) * uint64_t(image.height);
    try {
        // One allocation, no zero fill: the rows (their filler included) are
        // copied whole.
        block.reserve(size_t(sizeof header + pixelBytes));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    const uint8_t* headerBytes = reinterpret_cast<const uint8_t*>(&header);
    block.insert(block.end(), headerBytes, headerBytes + sizeof header);
    block.insert(block.end(), image.dibBits, image.dibBits + pixelBytes);
    return true;
}

} // namespace

// The shown image (the selected alternative, or the original) goes on the
// clipboard. The clipboard keeps what it held when the block cannot be made.
void MainFrame::CopyToClipboard()
{
    WaitCursor wait(ui);
    const ImageBuffer& shown = ShownImage();
    if (!shown.valid || !shown.dibBits)
        return;
    std::vector<uint8_t> block;
    if (!PackDisplayBitmap(shown, block)) {
        ui.ShowMessage(this, "Error", kNoMemoryToCopy, MessageStyle::IconWarning);
        return;
    }
    // Nothing is said when the clipboard does not take it.
    ui.PutImageOnClipboard(this, std::move(block));
}

// A picture from the clipboard becomes the new original, and the window is
// reset as after a load. The picture is read whole (and another program's
// decoded) before the current original is given up; only the conversion,
// which refuses anything but a 24-bit bottom-up bitmap, lets it go.
void MainFrame::PasteFromClipboard()
{
    WaitCursor wait(ui);
    ClipboardImage taken = ui.GetImageFromClipboard(this, ImageBuffer::kMaxPixels);
    if (taken.source == ClipboardImage::Source::None) {
        ui.ShowMessage(this, "Error", kNoBitmap, MessageStyle::IconWarning);
        return;
    }
    // Pictures that none decodes leave no block: the conversion refuses that too.
    const BitmapInfoHeader* header =
        taken.dib.empty() ? nullptr : reinterpret_cast<const BitmapInfoHeader*>(taken.dib.data());
    const bool converted = original.FromDib(header, taken.dib.size()) != 0;
    std::vector<uint8_t>().swap(taken.dib);
    if (!converted)
        ui.ShowMessage(this, "Error", kInvalidBitmap, MessageStyle::IconWarning);
    OnNewOriginal();
}
