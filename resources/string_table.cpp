// The program's string table. Entries 1 to 3, joined, are the help text
// that the image view shows while no image is loaded: one line per "\n",
// drawn 13 pixels apart.

#include "platform/string_resources.h"
#include "resources/program_resources.h"

namespace {

// Holds the help text in three numbered entries and registers them with the platform. The compiler
// joins neighbouring literals, so only "\n" ends a line: a literal without it would run into the
// next one. The joints matter as well. Entry 1 ends its last line and entry 2 starts with "\n",
// which leaves one empty line between them; entry 2 ends with an empty line and entry 3 starts
// with another, which leaves two. The last entry has no closing "\n", so no empty line follows the
// text.
constexpr StringResource kTable[] = {
    {1,
        "Tessvale sharpens photographs with a method that differs from the unsharp mask (USM) of\n"
        "most image packages.\n"
        "Open an image, drag the preview rectangle anywhere over it and play with the parameters:\n"
        "the sharpened result appears inside the rectangle in real time, below the original.\n"
        "The five parameters:\n"
        "Radius - the size of the details to sharpen, as in a standard unsharp mask.\n"
        "Intensity - the amount of sharpening, as in a standard unsharp mask.\n"
        "Control - high values suppress artefacts such as halos around edges.\n"
        "Edge - high values sharpen edges only and leave smooth areas and noise alone.\n"
        "Iterations - the number of \"Van Crittert iterations\"; use low intensities when iterating.\n"
        "The control parameter is the real strength of this method: try it first.\n"
        "The \"Add\" button computes the sharpening of the whole image and adds it to the list\n"
        "of alternative sharpenings on the right. Click a row of the list to move among them;\n"
        "the first row shows the original.\n"},
    {2,
        "\n"
        "Batch processing sharpens many selected images at once with the current parameters.\n"
        "\n"
        "Formats: JPEG files and uncompressed TIFF files with three 8-bit or three 16-bit samples\n"
        "per pixel are read, and each image is saved again in the format it was read in.\n"
        "The method works iteratively, with a feedback that holds back halos, artificial\n"
        "highlights and the amplification of noise.\n"
        "All processing runs with an internal precision of 16 bits per sample, far above the\n"
        "8 bits of a JPEG file.\n"
        "A built-in edge detection lets the sharpening concentrate on edges (see Edge above).\n"
        "Only the intensity channel is sharpened, in HSI space, which avoids colour shifts.\n"
        "The conversion from RGB to HSI and back is lossless.\n"
        "Hue and saturation of every pixel stay as they were; only its brightness changes.\n"
        "Saved 8-bit files are rounded from the 16-bit result just once, at the end.\n"
        "\n"},
    {3,
        "\n"
        "Large images need much memory and processor time: sharpening a 3000 x 2000 image\n"
        "takes about 15 seconds, more with several iterations.\n"
        "Close other programs when you work on very large images.\n"
        "\n"
        "Disclaimer: this program is provided as it is, without any warranty of any kind.\n"
        "You run it at your own risk. The authors accept no liability for any damage or loss\n"
        "of data that may result from its use. Keep copies of your original images: batch\n"
        "processing overwrites each file in place."},
};

} // namespace

// InstallProgramResources calls this ahead of the bitmaps and the icon, at start-up, so that the
// text is there before a window asks for it.
void InstallStrings()
{
    // The table is constant data with static storage, so its strings stay valid for the whole run.
    // The count follows from the array's size and needs no care when an entry is added.
    InstallStringTable(kTable, sizeof(kTable) / sizeof(kTable[0]));
}
