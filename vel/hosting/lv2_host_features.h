#pragma once
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>

#include <array>
#include <cstdint>

#include "vel/hosting/lv2_urid_map.h"

namespace vel::hosting {

// The features this host gives every plug-in instance: the URID map and unmap, and the run
// lengths and sample rate announced through options (bounded block length). Shared by the
// lilv host and by tests that open a plug-in's binary directly.
class Lv2HostFeatures {
public:
    explicit Lv2HostFeatures(UridMap& urids);
    Lv2HostFeatures(const Lv2HostFeatures&) = delete;
    Lv2HostFeatures& operator=(const Lv2HostFeatures&) = delete;

    // True for a feature a plug-in may ask for without being refused.
    static bool offers(const char* uri);

    // [main-thread] Before an instance is made: its rate and the longest run it will see.
    void announce(double sampleRate, uint32_t maxBlock);

    // The null-terminated list an instance is made with, and the map alone for a UI.
    const LV2_Feature* const* list() const { return list_.data(); }
    const LV2_Feature* mapFeature() const { return &map_; }
    UridMap& urids() const { return urids_; }

private:
    UridMap& urids_;
    int32_t minBlock_ = 0, maxBlock_ = 0, nominalBlock_ = 0;
    float sampleRate_ = 0.0f;
    std::array<LV2_Options_Option, 5> options_{};
    LV2_Feature map_{}, unmap_{}, optionsFeature_{}, bounded_{};
    std::array<const LV2_Feature*, 5> list_{};
};

} // namespace vel::hosting
