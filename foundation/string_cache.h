#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "foundation/qrm_array.h"

// Loads string resource `id` into `text`: true when it exists and is not
// empty. It may throw; the cache treats that like a missing resource.
using QRMstringloader = std::function<bool(uint32_t id, std::string& text)>;

// Texts of string resources 10000 to 19999 by index 0 to 9999, each loaded at
// most once and kept until the cache is destroyed, every lookup under one
// lock. A loaded slot never changes again, so a handed-out text stays valid.
class QRMstringcache {
public:
    static constexpr int32_t kSlots = 10000;
    static constexpr uint32_t kFirstResource = 10000;

    // Builds all slots, empty and not loaded. Without a loader every
    // resource is missing until SetLoader gives one.
    explicit QRMstringcache(QRMstringloader loader = {});

    // The loader for the lookups from now on; slots already loaded stay.
    void SetLoader(QRMstringloader loader);

    QRMstringcache(const QRMstringcache&) = delete;
    QRMstringcache& operator=(const QRMstringcache&) = delete;

    // The text of resource 10000 + index, or "" for an index outside
    // 0..size-1, a missing or empty resource, or a load that throws; those
    // are not cached, so the next lookup tries the resource again.
    const char* Lookup(int32_t index);

    // --- fields ---
    QRMarray<std::string*, QRMflavour::OwningStrings> strings; // slot i: text of index i
    QRMarray<intptr_t> loaded;                                 // slot i: 1 once loaded
    int32_t size = 0;
    std::mutex lock; // held for the whole of every lookup

private:
    QRMstringloader loader;
};

// The program's one cache, built during static initialisation and destroyed
// at exit. It has no loader of its own: the program gives it the loader of
// its string table at start-up.
QRMstringcache& TheStringCache();

// TheStringCache().Lookup(index): the text stays valid until exit; the caller
// neither frees nor changes it.
const char* GetCachedString(int32_t index);
