#include "app/filtered_image.h"

bool FilteredImage::SharpenFrom(const ImageBuffer& original, const FilterParams& with)
{
    // Sharpen writes every sample and the whole display bitmap from the
    // source, so a fresh image of the right size gives the same pixels as a
    // copy of the original would, without the copy's pass over the photo.
    if (!original.valid || !image.Create(original.width, original.height))
        return false;
    image.kind = original.kind;
    image.metadata = original.metadata;
    if (!image.Sharpen(original, with))
        return false;
    params = with;
    return true;
}
