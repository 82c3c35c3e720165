#pragma once

#include "engine/filter_params.h"
#include "engine/image_buffer.h"

// One alternative sharpening of the original: the whole image sharpened, and
// the parameters that made it. The main window's list owns its entries.
class FilteredImage {
public:
    virtual ~FilteredImage() = default;

    ImageBuffer image; // the original's size; its kind starts as the original's
    FilterParams params;
};
