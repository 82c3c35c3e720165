#include "app/filtered_image.h"

bool SharpenWholeImage(const ImageBuffer& original, const FilterParams& with, ImageBuffer& into)
{
    // Sharpen writes every sample and the whole display bitmap from the
    // source, so a fresh image of the right size gives the same pixels as a
    // copy of the original would.
    if (!original.valid || !into.Create(original.width, original.height))
        return false;
    into.kind = original.kind;
    into.metadata = original.metadata;
    return into.Sharpen(original, with);
}

bool FilteredImage::SharpenFrom(const ImageBuffer& original, const FilterParams& with)
{
    if (!SharpenWholeImage(original, with, image))
        return false;
    params = with;
    return true;
}
