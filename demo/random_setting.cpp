#include "demo/random_setting.h"

#include "demo/param_table.h"
#include "vel/core/params.h"

namespace hox {

uint64_t SplitMix::next()
{
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int64_t SplitMix::between(int64_t lo, int64_t hi)
{
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int64_t>(next() % span);
}

void diceDemoSetting(vel::Params& params, uint64_t seed)
{
    SplitMix random(seed);
    params.set(kDemoGain, double(random.between(-18, 6)));
    params.set(kDemoPan, 5.0 * double(random.between(-10, 10)));
    params.set(kDemoWidth, 10.0 * double(random.between(0, 20)));
    params.set(kDemoPhase, random.between(0, 4) == 0 ? 1.0 : 0.0);
}

namespace {

// Moves the value by step, or the other way when the range would clamp the move away; false
// when neither way fits.
bool nudge(vel::Params& params, uint32_t id, double step)
{
    const vel::ParamDef& def = *params.find(id);
    const double now = params.value(id);
    if (now + step > def.max || now + step < def.min)
        step = -step;
    if (now + step > def.max || now + step < def.min)
        return false;
    params.set(id, now + step);
    return true;
}

} // namespace

void mutateDemoSetting(vel::Params& params, uint64_t seed)
{
    SplitMix random(seed);
    const auto sign = [&random] { return random.between(0, 1) ? 1.0 : -1.0; };
    // Gain first and always: its range is far wider than one step, so this move always happens.
    nudge(params, kDemoGain, sign() * double(random.between(1, 2)));
    if (random.between(0, 1))
        nudge(params, kDemoPan, sign() * 5.0);
    if (random.between(0, 1))
        nudge(params, kDemoWidth, sign() * 10.0);
}

} // namespace hox
