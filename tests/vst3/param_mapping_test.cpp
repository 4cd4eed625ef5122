// A host's normalised value as the plug-in's plain one: what was set comes back exactly, from a
// host that keeps doubles and from one that keeps floats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vel/vst3/param_mapping.h"

namespace {

using namespace vel::vst3;

struct Setting {
    const char* name;
    double min, max;
    double plain;
};

// Ivra's continuous ranges, at values a musician types or a state holds.
const Setting kSettings[] = {
    {"gain_0dB", -60, 24, 0.0},      {"gain_minus6", -60, 24, -6.0}, {"gain_3_5", -60, 24, 3.5},
    {"gain_min", -60, 24, -60.0},    {"gain_max", -60, 24, 24.0},    {"width_80", 0, 200, 80.0},
    {"width_150", 0, 200, 150.0},    {"width_0_1", 0, 200, 0.1},     {"balance_minus37", -100, 100, -37.0},
    {"mono_below_120", 20, 500, 120.0}, {"mono_below_20_5", 20, 500, 20.5},
};

clap_param_info range(const Setting& s)
{
    clap_param_info info{};
    info.min_value = s.min;
    info.max_value = s.max;
    return info;
}

class ParamMapping : public ::testing::TestWithParam<Setting> {};

TEST_P(ParamMapping, AValueComesBackAsSetFromADoubleHost)
{
    const clap_param_info info = range(GetParam());
    EXPECT_EQ(toPlain(info, toNormalized(info, GetParam().plain)), GetParam().plain);
}

TEST_P(ParamMapping, AValueComesBackAsSetFromAFloatHost)
{
    const clap_param_info info = range(GetParam());
    const float sent = static_cast<float>(toNormalized(info, GetParam().plain));
    EXPECT_EQ(toPlain(info, sent), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Ivra, ParamMapping, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// A float that no short value was sent as (a point of a host's automation ramp) stays that
// float's value: nothing is snapped beyond what the host can tell apart.
TEST(ParamMappingFloat, AnAutomationPointKeepsItsFloat)
{
    clap_param_info gain{};
    gain.min_value = -60;
    gain.max_value = 24;
    for (float sent = 0.0f; sent <= 1.0f; sent += 0.0123457f) {
        const double plain = toPlain(gain, sent);
        EXPECT_EQ(static_cast<float>(toNormalizedUnclamped(gain, plain)), sent) << sent;
    }
}

} // namespace
