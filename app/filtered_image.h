#pragma once

#include "engine/filter_params.h"
#include "engine/image_buffer.h"

// One alternative sharpening of the original: the whole image sharpened, and
// the parameters that made it. The main window's list owns its entries.
class FilteredImage {
public:
    virtual ~FilteredImage() = default;

    // Becomes the whole original sharpened with `with`, of the original's
    // size, kind and metadata, and keeps a copy of `with`. False when the
    // memory for the image or the sharpening cannot be had; the entry is
    // then of no use and the caller drops it.
    bool SharpenFrom(const ImageBuffer& original, const FilterParams& with);

    ImageBuffer image; // the original's size; its kind starts as the original's
    FilterParams params;
};
