#include "vel/core/params.h"

#include <cmath>

namespace vel {

Params::Params(std::span<const ParamDef> defs) : defs_(defs), values_(new std::atomic<double>[defs.size()])
{
    for (size_t i = 0; i < defs_.size(); ++i)
        values_[i].store(clamp(defs_[i], defs_[i].defaultValue), std::memory_order_relaxed);
}

int32_t Params::indexOf(uint32_t id) const
{
    if (id < defs_.size() && defs_[id].id == id)
        return static_cast<int32_t>(id);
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
    return index < 0 ? 0.0 : valueAt(static_cast<uint32_t>(index));
}

bool Params::set(uint32_t id, double x)
{
    int32_t index = indexOf(id);
    if (index < 0)
        return false;
    // A NaN would pass every range comparison and poison the signal path downstream.
    if (std::isnan(x))
        return true;
    values_[index].store(clamp(defs_[static_cast<size_t>(index)], x), std::memory_order_relaxed);
    return true;
}

} // namespace vel
