#include "ivra/utility.h"

#include "ivra/param_table.h"

namespace hox {

Utility::Utility(const clap_host* host, const clap_plugin_descriptor* descriptor)
    : vel::Plugin(host, descriptor, utilityParams()), cappedGain_(utilityParams()[kGain])
{
    cappedGain_.max = 0.0;
}

Targets Utility::currentTargets() const
{
    // Gain goes through its display value, so "0 dB Max" turns the level down, never up.
    return makeTargets(displayValue(kGain), params().valueAt(kBalance), params().valueAt(kWidth),
                       params().valueAt(kPhaseLeft), params().valueAt(kPhaseRight), params().valueAt(kSwap),
                       params().valueAt(kMono), params().valueAt(kMute));
}

void Utility::prepareAudio(double rate)
{
    targets_ = currentTargets();
    signal_.prepare(rate, targets_);
}

void Utility::resetAudio()
{
    targets_ = currentTargets();
    signal_.reset(targets_);
}

void Utility::snapToTargets()
{
    updateTargets();
    signal_.snapToTargets();
}

void Utility::updateTargets()
{
    const uint64_t changed = params().takeChanged();
    if (changed == 0)
        return;
    auto moved = [changed](uint64_t which) { return (changed & which) != 0; };
    constexpr auto bit = [](ParamId id) { return uint64_t{1} << id; };
    // Gain goes through its display value, so "0 dB Max" turns the level down, never up. This is
    // displayValue's arithmetic without its search and copy of the definition.
    if (moved(bit(kGain) | bit(kGainCap) | bit(kMute))) {
        const vel::ParamDef& gain = params().defs()[kGain];
        const vel::ParamDef& shown = params().valueAt(kGainCap) > 0.5 ? cappedGain_ : gain;
        const double level = vel::fromNormalised(shown, vel::toNormalised(gain, params().valueAt(kGain)));
        targets_.master = masterTarget(level, params().valueAt(kMute));
    }
    if (moved(bit(kBalance)))
        setBalanceTargets(targets_, params().valueAt(kBalance));
    if (moved(bit(kWidth)))
        targets_.width = widthTarget(params().valueAt(kWidth));
    if (moved(bit(kPhaseLeft)))
        targets_.leftPolarity = polarityTarget(params().valueAt(kPhaseLeft));
    if (moved(bit(kPhaseRight)))
        targets_.rightPolarity = polarityTarget(params().valueAt(kPhaseRight));
    if (moved(bit(kSwap)))
        targets_.swap = swapTarget(params().valueAt(kSwap));
    if (moved(bit(kMono)))
        setMonoTargets(targets_, params().valueAt(kMono));
    signal_.setTargets(targets_);
}

void Utility::process(const vel::ProcessBlock& block)
{
    updateTargets();
    signal_.process(block, params().valueAt(kMonoBelow), params().valueAt(kDcFilter) > 0.5, peaks);
}

std::string_view Utility::description() const
{
    return "The channel strip's helpers in one place: level, balance, stereo width, phase and mono, with meters "
           "for what comes in and what goes out.";
}

// "0 dB Max" shows and types Gain on a -60..0 scale over the same travel.
vel::ParamDef Utility::displayDef(const vel::ParamDef& def) const
{
    return def.id == kGain && params().value(kGainCap) > 0.5 ? cappedGain_ : def;
}

} // namespace hox
