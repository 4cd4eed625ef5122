#include "vel/core/params.h"

#include <cmath>

namespace vel {

Params::Params(std::span<const ParamDef> defs)
    : defs_(defs),
      values_(new std::atomic<double>[defs.size()]),
      changedWords_(static_cast<uint32_t>((defs.size() + 63) / 64)),
      changed_(new std::atomic<uint64_t>[changedWords_])
{
    for (size_t i = 0; i < defs_.size(); ++i)
        values_[i].store(clamp(defs_[i], defs_[i].defaultValue), std::memory_order_relaxed);
    for (uint32_t w = 0; w < changedWords_; ++w) {
        const size_t left = defs_.size() - size_t{w} * 64;
        changed_[w].store(left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1, std::memory_order_relaxed);
    }
}

int32_t Params::search(uint32_t id) const
{
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].id == id)
            return static_cast<int32_t>(i);
    return -1;
}

const ParamDef* Params::find(uint32_t id) const
{
    int32_t index = indexOf(id);
    return index < 0 ? nullptr : &defs_[static_cast<size_t>(index)];
}

double Params::value(uint32_t id) const
{
    int32_t index = indexOf(id);
    return index < 0 ? 0.0 : valueAt(ParamIndex(index));
}

bool Params::set(uint32_t id, double x)
{
    int32_t index = indexOf(id);
    if (index < 0)
        return false;
    // A NaN would pass every range comparison and poison the signal path downstream.
    const double v = storedForm(ParamIndex(index), x);
    if (!std::isnan(v))
        storeAt(ParamIndex(index), v);
    return true;
}

bool Params::storeAt(ParamIndex at, double v)
{
    const uint32_t index = toUint(at);
    // The same value again (hosts often repeat one) is no change and costs no atomic write.
    if (values_[index].load(std::memory_order_relaxed) == v)
        return false;
    values_[index].store(v, std::memory_order_relaxed);
    changed_[index / 64].fetch_or(uint64_t{1} << (index % 64), std::memory_order_release);
    return true;
}

} // namespace vel
