#pragma once

#include "engine/filter_params.h"
#include "engine/image_buffer.h"

// `into` becomes the whole of `original` sharpened with `with`, of the
// original's size, kind and metadata: what a copy of the original sharpened
// would be, without the copy's pass over the photo. False when the original
// is empty or the memory for the image or the sharpening cannot be had;
// `into` is then of no use. Add and the batch run both make their images so.
bool SharpenWholeImage(const ImageBuffer& original, const FilterParams& with, ImageBuffer& into);

// One alternative sharpening of the original: the whole image sharpened, and
// the parameters that made it. The main window's list owns its entries.
class FilteredImage {
public:
    virtual ~FilteredImage() = default;

    // Becomes the whole original sharpened with `with` (SharpenWholeImage)
    // and keeps a copy of `with`. False when that fails; the entry is then
    // of no use and the caller drops it.
    bool SharpenFrom(const ImageBuffer& original, const FilterParams& with);

    ImageBuffer image; // the original's size; its kind starts as the original's
    FilterParams params;
};
