#pragma once

#include <string>

// What a JPEG carries beside its pixels, kept from the loaded file so that
// a JPEG saved as JPEG keeps it: the colour profile (only one that describes
// RGB data), the EXIF block as the file stored it (orientation tag and
// all: the pixels are never turned) and the XMP packet. Empty for images
// from any other source.
struct ImageMetadata {
    std::string iccProfile;
    std::string exif;
    std::string xmp;

    bool Empty() const { return iccProfile.empty() && exif.empty() && xmp.empty(); }
    void Clear() { *this = ImageMetadata{}; }
};
