#pragma once
// A host's feature by its URI, from the null-terminated list LV2 hands to instantiate and to the
// state and UI calls.
#include <lv2/core/lv2.h>

#include <cstring>

namespace vel::lv2 {

// [thread-safe]
inline const void* findFeature(const LV2_Feature* const* features, const char* uri)
{
    if (features)
        for (const LV2_Feature* const* f = features; *f; ++f)
            if ((*f)->URI && std::strcmp((*f)->URI, uri) == 0)
                return (*f)->data;
    return nullptr;
}

} // namespace vel::lv2
