#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "vel/core/param_def.h"

namespace vel {

// The one store of current parameter values, in each parameter's own unit.
// Values are written and read whole with relaxed atomics by the audio and the main thread.
class Params {
public:
    explicit Params(std::span<const ParamDef> defs);

    std::span<const ParamDef> defs() const { return defs_; }
    uint32_t count() const { return static_cast<uint32_t>(defs_.size()); }

    // Index of the definition with this id: the index itself first, then a search; -1 when none.
    int32_t indexOf(uint32_t id) const;
    const ParamDef* find(uint32_t id) const;

    // [any-thread] 0 for an id that no definition has.
    double value(uint32_t id) const;
    double valueAt(uint32_t index) const { return values_[index].load(std::memory_order_relaxed); }

    // [any-thread] Clamps into range; false only for an unknown id. A NaN leaves the value as it was.
    bool set(uint32_t id, double x);

private:
    std::span<const ParamDef> defs_;
    std::unique_ptr<std::atomic<double>[]> values_;
};

} // namespace vel
