#include "ivra/utility.h"

#include "ivra/param_table.h"

namespace hox {

Utility::Utility(const clap_host* host, const clap_plugin_descriptor* descriptor)
    : vel::Plugin(host, descriptor, utilityParams())
{
}

Targets Utility::currentTargets() const
{
    // Gain goes through its display value, so "0 dB Max" turns the level down, never up.
    return makeTargets(displayValue(kGain), params().valueAt(kBalance), params().valueAt(kWidth),
                       params().valueAt(kPhaseLeft), params().valueAt(kPhaseRight), params().valueAt(kSwap),
                       params().valueAt(kMono), params().valueAt(kMute));
}

void Utility::prepareAudio(double rate) { signal_.prepare(rate, currentTargets()); }

void Utility::resetAudio() { signal_.reset(currentTargets()); }

void Utility::process(const vel::ProcessBlock& block)
{
    signal_.process(block, currentTargets(), params().valueAt(kMonoBelow), params().valueAt(kDcFilter) > 0.5, peaks);
}

std::string_view Utility::description() const
{
    return "The channel strip's helpers in one place: level, balance, stereo width, phase and mono, with meters "
           "for what comes in and what goes out.";
}

// "0 dB Max" shows and types Gain on a -60..0 scale over the same travel.
vel::ParamDef Utility::displayDef(const vel::ParamDef& def) const
{
    vel::ParamDef display = def;
    if (def.id == kGain && params().value(kGainCap) > 0.5)
        display.max = 0.0;
    return display;
}

} // namespace hox
