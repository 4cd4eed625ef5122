#pragma once
#include <lv2/urid/urid.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel::hosting {

// The host's URID map and unmap, as the features LV2 hands to plug-ins and their UIs. A plug-in
// may map from any thread it likes, so every call takes the lock; no real-time path of this
// host maps anything.
class UridMap {
public:
    UridMap();
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;

    // [thread-safe] The URID of a URI, the same for the map's whole life; 0 for a null URI.
    LV2_URID map(const char* uri);
    // [thread-safe] The URI of a URID, or null for one never handed out.
    const char* unmap(LV2_URID urid) const;

    LV2_URID_Map* mapFeatureData() { return &map_; }
    LV2_URID_Unmap* unmapFeatureData() { return &unmap_; }

private:
    mutable std::mutex lock_;
    std::unordered_map<std::string, LV2_URID> ids_;
    std::vector<const std::string*> uris_; // index URID - 1; the keys of ids_ never move
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

} // namespace vel::hosting
