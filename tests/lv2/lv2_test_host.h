#pragma once
// The smallest LV2 host for the tests: the bundle's binary opened as a host opens it (dlopen,
// its first plug-in and editor descriptors), with the features vel's own LV2 host gives every
// instance (URID map, options announcing the longest block).
#include <dlfcn.h>
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "vel/hosting/lv2_host_features.h"
#include "vel/hosting/lv2_urid_map.h"

namespace vel::testing {

inline constexpr double kRate = 48000.0;
inline constexpr uint32_t kAnnouncedBlock = 64;

class Lv2Host {
public:
    explicit Lv2Host(uint32_t maxBlock = kAnnouncedBlock) : maxBlock_(maxBlock)
    {
        library_ = dlopen(IVRA_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
        if (!library_)
            return;
        auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library_, "lv2_descriptor"));
        descriptor_ = entry ? entry(0) : nullptr;
        auto uiEntry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library_, "lv2ui_descriptor"));
        uiDescriptor_ = uiEntry ? uiEntry(0) : nullptr;
    }
    ~Lv2Host()
    {
        if (library_)
            dlclose(library_);
    }
    Lv2Host(const Lv2Host&) = delete;
    Lv2Host& operator=(const Lv2Host&) = delete;

    const LV2_Descriptor* descriptor() const { return descriptor_; }
    const LV2UI_Descriptor* uiDescriptor() const { return uiDescriptor_; }
    LV2_URID map(const char* uri) { return urids_.map(uri); }
    const LV2_Feature* mapFeature() const { return features_.mapFeature(); }
    LV2_Handle instantiate(double rate = kRate)
    {
        features_.announce(rate, maxBlock_);
        return descriptor_->instantiate(descriptor_, rate, IVRA_LV2_BUNDLE, features_.list());
    }

private:
    uint32_t maxBlock_;
    void* library_ = nullptr;
    const LV2_Descriptor* descriptor_ = nullptr;
    const LV2UI_Descriptor* uiDescriptor_ = nullptr;
    vel::hosting::UridMap urids_;
    vel::hosting::Lv2HostFeatures features_{urids_};
};

// Ivra's ports: the audio, its eleven controls, then its four meters.
namespace ivra_ports {
inline constexpr uint32_t kControls = 11;
inline constexpr uint32_t kFirstControl = 4;
inline constexpr uint32_t kFirstMeter = kFirstControl + kControls;
enum Param : uint32_t { Gain, Pan, Width, PhaseLeft, PhaseRight, Swap, Mono, MonoBelow, DcFilter, Mute, GainCap };
inline constexpr float kDefaults[kControls] = {0, 0, 100, 0, 0, 0, 0, 120, 0, 0, 0};
} // namespace ivra_ports

// A stereo signal that every stage changes: different channels, DC, level.
struct Signal {
    explicit Signal(uint32_t frames) : left(frames), right(frames)
    {
        for (uint32_t i = 0; i < frames; ++i) {
            left[i] = 0.5f * std::sin(0.05f * static_cast<float>(i)) + 0.1f;
            right[i] = 0.3f * std::cos(0.031f * static_cast<float>(i));
        }
    }
    std::vector<float> left, right;
};

// One instance with every port connected to buffers of its own; a test disconnects what it needs.
struct Lv2Plugin {
    static constexpr uint32_t kControls = ivra_ports::kControls;
    static constexpr uint32_t kFirstControl = ivra_ports::kFirstControl;
    static constexpr uint32_t kFirstMeter = ivra_ports::kFirstMeter;
    explicit Lv2Plugin(Lv2Host& host, uint32_t frames = 4096)
        : host(host), inL(frames), inR(frames), outL(frames), outR(frames)
    {
        d = host.descriptor();
        handle = host.instantiate();
        if (!handle)
            return;
        std::copy(std::begin(ivra_ports::kDefaults), std::end(ivra_ports::kDefaults), controls);
        std::fill(std::begin(meters), std::end(meters), 99.0f);
        connectAll();
    }
    ~Lv2Plugin()
    {
        if (!handle)
            return;
        if (active)
            d->deactivate(handle);
        d->cleanup(handle);
    }
    void connectAll()
    {
        d->connect_port(handle, 0, inL.data());
        d->connect_port(handle, 1, inR.data());
        d->connect_port(handle, 2, outL.data());
        d->connect_port(handle, 3, outR.data());
        for (uint32_t i = 0; i < kControls; ++i)
            d->connect_port(handle, kFirstControl + i, &controls[i]);
        for (uint32_t i = 0; i < 4; ++i)
            d->connect_port(handle, kFirstMeter + i, &meters[i]);
    }
    void activate()
    {
        d->activate(handle);
        active = true;
    }
    // Runs `frames` of the signal from `from`; the output lands at the same place.
    void run(const Signal& signal, uint32_t from, uint32_t frames)
    {
        std::copy_n(signal.left.begin() + from, frames, inL.begin());
        std::copy_n(signal.right.begin() + from, frames, inR.begin());
        d->run(handle, frames);
    }

    Lv2Host& host;
    const LV2_Descriptor* d = nullptr;
    LV2_Handle handle = nullptr;
    bool active = false;
    std::vector<float> inL, inR, outL, outR;
    float controls[kControls]{};
    float meters[4]{};
};

} // namespace vel::testing
