#include "demo/param_table.h"

namespace hox {
namespace {

using vel::ParamDef;
using vel::ParamKind;

constexpr ParamDef kParams[] = {
    {.id = kDemoGain,
     .key = "gain",
     .name = "Gain",
     .kind = ParamKind::Decibels,
     .min = -60,
     .max = 12,
     .defaultValue = 0,
     .minusInfAtMin = true,
     .help = "The output level, from silence to +12 dB."},
    {.id = kDemoPan,
     .key = "pan",
     .name = "Balance",
     .kind = ParamKind::Balance,
     .min = -100,
     .max = 100,
     .defaultValue = 0,
     .help = "Turns the far side down; the near side keeps its level. C is the middle."},
    {.id = kDemoWidth,
     .key = "width",
     .name = "Width",
     .kind = ParamKind::Percent,
     .min = 0,
     .max = 200,
     .defaultValue = 100,
     .help = "0 % is mono, 100 % leaves the stereo image alone, 200 % doubles the sides."},
    {.id = kDemoPhase,
     .key = "phase",
     .name = "Phase",
     .kind = ParamKind::OnOff,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .help = "Flips the polarity of both channels."},
};

static_assert(std::size(kParams) == kDemoParamCount);
static_assert(vel::idsAreIndices(kParams), "at() takes an id for its index");

} // namespace

std::span<const vel::ParamDef> demoGainParams() { return kParams; }

} // namespace hox
