// The ports of every plug-in the wrapper makes, in index order: the stereo audio input and
// output, one control input per parameter in the plug-in's parameter order, then the four peak
// meters as control outputs in dB. The bundle's .ttl and the running instance both follow it.
#pragma once

#include <cstdint>

namespace vel::lv2 {

// [thread-safe] every operation (the run and the main thread read it).
struct PortLayout {
    static constexpr uint32_t kInLeft = 0;
    static constexpr uint32_t kInRight = 1;
    static constexpr uint32_t kOutLeft = 2;
    static constexpr uint32_t kOutRight = 3;
    static constexpr uint32_t kFirstControl = 4;
    static constexpr uint32_t kMeterCount = 4;

    uint32_t controls = 0; // the plug-in's parameter count

    uint32_t firstMeter() const { return kFirstControl + controls; }
    uint32_t total() const { return firstMeter() + kMeterCount; }
    bool isControl(uint32_t port) const { return port >= kFirstControl && port < firstMeter(); }
    bool isMeter(uint32_t port) const { return port >= firstMeter() && port < total(); }
};

// The meters, in port order: input left and right (before processing), output left and right.
// [thread-safe] (constant data).
struct MeterPort {
    const char* symbol;
    const char* name;
};
inline constexpr MeterPort kMeterPorts[PortLayout::kMeterCount] = {
    {"meter_in_left", "Input Peak Left"},
    {"meter_in_right", "Input Peak Right"},
    {"meter_out_left", "Output Peak Left"},
    {"meter_out_right", "Output Peak Right"},
};
// A reading spans silence (shown as its floor) to the loudest a +24 dB gain can make of a full
// scale input; it falls as the editor's meter falls, so a host's slow display still shows peaks.
inline constexpr float kMeterFloorDb = -60.0f;
inline constexpr float kMeterCeilingDb = 24.0f;
inline constexpr float kMeterFallDbPerSecond = 24.0f;

} // namespace vel::lv2
