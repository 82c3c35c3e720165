#pragma once

#include <FreeImage.h>

#include <string>

// The bytes of the file that the image library writes of `bitmap` in
// `format` with `flags`, written to memory; "" when it cannot write it.
inline std::string SaveToMemory(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags = 0)
{
    std::string bytes;
    FIMEMORY* memory = FreeImage_OpenMemory();
    if (memory && FreeImage_SaveToMemory(format, bitmap, memory, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        if (FreeImage_AcquireMemory(memory, &data, &size))
            bytes.assign(reinterpret_cast<const char*>(data), size);
    }
    if (memory)
        FreeImage_CloseMemory(memory);
    return bytes;
}
