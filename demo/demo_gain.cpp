#include "demo/demo_gain.h"

#include <cmath>

#include "demo/param_table.h"
#include "demo/random_setting.h"

namespace hox {

DemoGain::DemoGain(const clap_host* host, const vel::Product& product) : vel::Plugin(host, product) { now_ = target(); }

DemoGain::Matrix DemoGain::target() const
{
    const double db = params().valueAt(at(kDemoGain));
    const double gain = db <= params().defs()[kDemoGain].min ? 0.0 : std::pow(10.0, db / 20.0);
    const double pan = params().valueAt(at(kDemoPan)) / 100.0;
    const double width = params().valueAt(at(kDemoWidth)) / 100.0;
    const double sign = params().valueAt(at(kDemoPhase)) > 0.5 ? -1.0 : 1.0;
    // Balance only ever turns the far side down.
    const double left = gain * sign * (pan > 0.0 ? 1.0 - pan : 1.0);
    const double right = gain * sign * (pan < 0.0 ? 1.0 + pan : 1.0);
    const double same = (1.0 + width) / 2.0, cross = (1.0 - width) / 2.0;
    return {float(left * same), float(left * cross), float(right * cross), float(right * same)};
}

void DemoGain::prepareAudio(double rate)
{
    // Changes glide with a 20 ms time constant, so no parameter step clicks.
    glide_ = float(1.0 - std::exp(-1.0 / (0.02 * rate)));
    now_ = target();
}

void DemoGain::resetAudio() { now_ = target(); }

void DemoGain::process(const vel::Stretch& stretch)
{
    const Matrix to = target();
    Matrix m = now_;
    for (uint32_t i = 0; i < stretch.frames; ++i) {
        m.ll += glide_ * (to.ll - m.ll);
        m.lr += glide_ * (to.lr - m.lr);
        m.rl += glide_ * (to.rl - m.rl);
        m.rr += glide_ * (to.rr - m.rr);
        const float l = stretch.inL[i], r = stretch.inR[i];
        stretch.outL[i] = m.ll * l + m.lr * r;
        stretch.outR[i] = m.rl * l + m.rr * r;
    }
    now_ = m;
}

std::string_view DemoGain::description() const
{
    return "A stereo gain with balance, width and phase that ships presets in two categories and can roll "
           "random settings: the framework's preset bar and browser at work.";
}

void DemoGain::diceParams(uint64_t seed) { diceDemoSetting(params(), seed); }

void DemoGain::mutateParams(uint64_t seed) { mutateDemoSetting(params(), seed); }

} // namespace hox
