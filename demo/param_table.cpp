#include "demo/param_table.h"

#include <utility>

namespace hox {
namespace {

using vel::ParamDef;
using vel::ParamKind;

// The demo's four parameters in one line each: key and name, kind, range and default, help.
constexpr ParamDef make(DemoParam id, std::string_view key, std::string_view name, ParamKind kind,
                        std::pair<double, double> range, double initial, std::string_view help)
{
    ParamDef def;
    def.id = id;
    def.key = key;
    def.name = name;
    def.kind = kind;
    def.min = range.first;
    def.max = range.second;
    def.defaultValue = initial;
    def.minusInfAtMin = kind == ParamKind::Decibels; // the bottom of the gain is silence
    def.help = help;
    return def;
}

constexpr ParamDef kParams[] = {
    make(kDemoGain, "gain", "Gain", ParamKind::Decibels, {-60, 12}, 0, "The output level, from silence to +12 dB."),
    make(kDemoPan, "pan", "Balance", ParamKind::Balance, {-100, 100}, 0,
         "Turns the far side down; the near side keeps its level. C is the middle."),
    make(kDemoWidth, "width", "Width", ParamKind::Percent, {0, 200}, 100,
         "0 % is mono, 100 % leaves the stereo image alone, 200 % doubles the sides."),
    make(kDemoPhase, "phase", "Phase", ParamKind::OnOff, {0, 1}, 0, "Flips the polarity of both channels."),
};

static_assert(std::size(kParams) == kDemoParamCount);
static_assert(vel::idsAreIndices(kParams), "at() takes an id for its index");

} // namespace

std::span<const vel::ParamDef> demoGainParams() { return kParams; }

} // namespace hox
