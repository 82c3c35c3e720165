#include "foundation/string_cache.h"

#include <new>
#include <utility>

QRMstringcache::QRMstringcache(QRMstringloader loader) : loader(std::move(loader))
{
    size = kSlots;
    // Every slot exists from the start, so a lookup never has to allocate one.
    for (int32_t i = 0; i < size; ++i) {
        strings.Add(new (std::nothrow) std::string);
        loaded.Add(0);
    }
}

const char* QRMstringcache::Lookup(int32_t index)
{
    std::lock_guard<std::mutex> guard(lock);
    if (index < 0 || index >= size || index >= strings.count || index >= loaded.count)
        return "";
    if (loaded.Get(index) > 0) {
        const std::string* text = strings.Get(index);
        return text ? text->c_str() : "";
    }

    std::string temporary;
    bool found = false;
    try {
        found = loader && loader(kFirstResource + uint32_t(index), temporary);
    } catch (...) {
        found = false;
    }
    if (!found)
        return "";

    std::string* slot = strings.Get(index);
    if (!slot) {
        // Its empty string could not be made at start-up; try once more.
        slot = new (std::nothrow) std::string;
        if (!slot)
            return "";
        strings.Set(index, slot);
    }
    *slot = std::move(temporary);
    loaded.Set(index, 1);
    return slot->c_str();
}

void QRMstringcache::SetLoader(QRMstringloader next)
{
    std::lock_guard<std::mutex> guard(lock);
    loader = std::move(next);
}

QRMstringcache& TheStringCache()
{
    static QRMstringcache cache;
    return cache;
}

namespace {

// Builds the cache before the program starts, not on its first lookup.
[[maybe_unused]] const QRMstringcache& builtAtStart = TheStringCache();

} // namespace

const char* GetCachedString(int32_t index)
{
    return TheStringCache().Lookup(index);
}
