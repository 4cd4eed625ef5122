#include "ivra/utility.h"

#include "ivra/param_table.h"

namespace hox {

Utility::Utility(const clap_host* host, const vel::Product& product)
    : vel::Plugin(host, product), cappedGain_(utilityParams()[kGain])
{
    cappedGain_.max = 0.0;
    tails_ = tailsAt(sampleRate(), utilityParams()[kMonoBelow].min);
}

Targets Utility::currentTargets() const
{
    // Gain goes through its display value, so "0 dB Max" turns the level down, never up.
    return makeTargets(displayValue(kGain), params().valueAt(at(kBalance)), params().valueAt(at(kWidth)),
                       params().valueAt(at(kPhaseLeft)), params().valueAt(at(kPhaseRight)), params().valueAt(at(kSwap)),
                       params().valueAt(at(kMono)), params().valueAt(at(kMute)));
}

void Utility::prepareAudio(double rate)
{
    tails_ = tailsAt(rate, params().defs()[kMonoBelow].min);
    targets_ = currentTargets();
    signal_.prepare(rate, targets_);
}

void Utility::resetAudio()
{
    targets_ = currentTargets();
    signal_.reset(targets_);
}

void Utility::updateTargets()
{
    if (refreshTargets())
        signal_.setTargets(targets_);
}

bool Utility::refreshTargets()
{
    const uint64_t changed = params().takeChanged();
    if (changed == 0)
        return false;
    redoTargets(changed);
    return true;
}

void Utility::redoTargets(uint64_t changed)
{
    auto moved = [changed](uint64_t which) { return (changed & which) != 0; };
    constexpr auto bit = [](ParamId id) { return uint64_t{1} << id; };
    // Gain goes through its display value, so "0 dB Max" turns the level down, never up. This is
    // displayValue's arithmetic without its search and copy of the definition.
    if (moved(bit(kGain) | bit(kGainCap) | bit(kMute))) {
        const vel::ParamDef& gain = params().defs()[kGain];
        const vel::ParamDef& shown = params().valueAt(at(kGainCap)) > 0.5 ? cappedGain_ : gain;
        const double level = vel::fromNormalised(shown, vel::toNormalised(gain, params().valueAt(at(kGain))));
        targets_.master = masterTarget(level, params().valueAt(at(kMute)));
    }
    if (moved(bit(kBalance)))
        setBalanceTargets(targets_, params().valueAt(at(kBalance)));
    if (moved(bit(kWidth)))
        targets_.width = widthTarget(params().valueAt(at(kWidth)));
    if (moved(bit(kPhaseLeft)))
        targets_.leftPolarity = polarityTarget(params().valueAt(at(kPhaseLeft)));
    if (moved(bit(kPhaseRight)))
        targets_.rightPolarity = polarityTarget(params().valueAt(at(kPhaseRight)));
    if (moved(bit(kSwap)))
        targets_.swap = swapTarget(params().valueAt(at(kSwap)));
    if (moved(bit(kMono)))
        setMonoTargets(targets_, params().valueAt(at(kMono)));
}

void Utility::scheduleTaken()
{
    taken_ = false;
    refreshTargets();
    changes_[changeCount_++] = {takenFrame_, targets_};
}

bool Utility::takeValueWithinStretch(vel::ParamIndex where, uint32_t frame)
{
    // Values that only move what the smoothers glide towards; Mono Below redesigns the
    // crossover and the DC filter switches the loop, so those end the stretch.
    constexpr uint64_t glidesOnly = (uint64_t{1} << kGain) | (uint64_t{1} << kBalance) | (uint64_t{1} << kWidth) |
                                    (uint64_t{1} << kPhaseLeft) | (uint64_t{1} << kPhaseRight) |
                                    (uint64_t{1} << kSwap) | (uint64_t{1} << kMono) | (uint64_t{1} << kMute) |
                                    (uint64_t{1} << kGainCap);
    const uint32_t index = vel::toUint(where);
    if (index >= 64 || ((glidesOnly >> index) & 1) == 0)
        return false;
    // The value before this one: scheduled now, or, for the first, the stretch's start.
    if (taken_)
        scheduleTaken();
    else if (changeCount_ == 0)
        updateTargets();
    if (changeCount_ == kMaxChanges)
        return false;
    taken_ = true;
    takenFrame_ = frame;
    return true;
}

void Utility::process(const vel::Stretch& stretch)
{
    if (taken_)
        scheduleTaken();
    else if (changeCount_ == 0)
        updateTargets();
    const double monoBelow = params().valueAt(at(kMonoBelow));
    const bool dcOn = params().valueAt(at(kDcFilter)) > 0.5;
    if (changeCount_ == 0) {
        signal_.process(stretch, monoBelow, dcOn, peaks_);
        return;
    }
    signal_.process(stretch, monoBelow, dcOn, peaks_, {changes_, changeCount_});
    changeCount_ = 0;
}

uint32_t Utility::tail() const
{
    const bool dcOn = params().valueAt(at(kDcFilter)) > 0.5;
    const bool bassMono = static_cast<int>(params().valueAt(at(kMono))) == 2;
    if (dcOn && bassMono)
        return tails_.both;
    return dcOn ? tails_.dcFilter : bassMono ? tails_.crossover : 0;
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
