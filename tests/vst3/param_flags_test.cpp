// The one table of CLAP parameter flags against ParameterInfo flags, both ways: what the
// wrapper tells a VST3 host is what the host side reads back.
#include <gtest/gtest.h>

#include "vel/vst3/param_mapping.h"

namespace {

using namespace vel::vst3;

TEST(ParamFlags, EachPairTravelsBothWays)
{
    for (const ParamFlagPair& pair : kParamFlagPairs) {
        EXPECT_EQ(vst3ParamFlags(pair.clap, 2), pair.vst3) << pair.clap;
        EXPECT_EQ(clapParamFlags(pair.vst3, 2), pair.clap | CLAP_PARAM_IS_STEPPED) << pair.vst3;
    }
    const uint32_t all = CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_READONLY |
                         CLAP_PARAM_IS_PERIODIC | CLAP_PARAM_IS_ENUM | CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_BYPASS;
    EXPECT_EQ(clapParamFlags(vst3ParamFlags(all, 3), 3), all);
}

TEST(ParamFlags, AListNeedsSteps)
{
    EXPECT_EQ(vst3ParamFlags(CLAP_PARAM_IS_ENUM, 0), 0);
    EXPECT_EQ(clapParamFlags(ParameterInfo::kIsList, 0), 0u);
}

} // namespace
