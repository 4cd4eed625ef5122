#include "demo/factory_presets.h"

namespace hox {
namespace {

// Every preset names every parameter, so loading one never keeps a value of the setting before.
#define DEMO_SETTING(gain, pan, width, phase)                                                                          \
    "vel-state 1\ngain=" #gain "\npan=" #pan "\nwidth=" #width "\nphase=" #phase "\n"

// Seven in the first category, so that in the demo's browser the second heading would fall on
// the last row of the first column and moves to the top of the next one.
constexpr vel::FactoryPreset kPresets[] = {
    {"Unity", "Level", DEMO_SETTING(0, 0, 100, 0)},        {"Quieter", "Level", DEMO_SETTING(-6, 0, 100, 0)},
    {"Louder", "Level", DEMO_SETTING(6, 0, 100, 0)},       {"Whisper", "Level", DEMO_SETTING(-24, 0, 100, 0)},
    {"Lean Left", "Level", DEMO_SETTING(0, -40, 100, 0)},  {"Lean Right", "Level", DEMO_SETTING(0, 40, 100, 0)},
    {"Flipped", "Level", DEMO_SETTING(0, 0, 100, 1)},      {"Mono", "Stereo", DEMO_SETTING(0, 0, 0, 0)},
    {"Narrow", "Stereo", DEMO_SETTING(0, 0, 50, 0)},       {"Wide", "Stereo", DEMO_SETTING(0, 0, 150, 0)},
    {"Extra Wide", "Stereo", DEMO_SETTING(-3, 0, 200, 0)}, {"Wide Quiet", "Stereo", DEMO_SETTING(-12, 0, 160, 0)},
    {"Mono Left", "Stereo", DEMO_SETTING(0, -60, 0, 0)},
};

#undef DEMO_SETTING

} // namespace

std::span<const vel::FactoryPreset> demoFactoryPresets() { return kPresets; }

} // namespace hox
