#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "vel/core/param_def.h"

namespace vel {

// The one store of current parameter values, in each parameter's own unit.
// Values are written and read whole with relaxed atomics by the audio and the main thread, so
// every operation is [thread-safe] but takeChanged, which has one taker.
class Params {
public:
    explicit Params(std::span<const ParamDef> defs);

    std::span<const ParamDef> defs() const { return defs_; }
    uint32_t count() const { return static_cast<uint32_t>(defs_.size()); }

    // Index of the definition with this id: the index itself first, then a search; -1 when none.
    int32_t indexOf(uint32_t id) const
    {
        if (id < defs_.size() && defs_[id].id == id)
            return static_cast<int32_t>(id);
        return search(id);
    }
    const ParamDef* find(uint32_t id) const;

    // [thread-safe] 0 for an id that no definition has.
    double value(uint32_t id) const;
    double valueAt(ParamIndex index) const { return values_[toUint(index)].load(std::memory_order_relaxed); }

    // [thread-safe] Clamps into range; false only for an unknown id. A NaN leaves the value as it was.
    // A value that differs from the one stored is marked as changed.
    bool set(uint32_t id, double x);

    // [thread-safe] x as the store would hold it for the parameter at index: clamped, -0 as 0;
    // NaN for a NaN, which the store never takes.
    double storedForm(ParamIndex index, double x) const
    {
        if (x != x) // NaN
            return x;
        double v = clamp(defs_[toUint(index)], x);
        // Negative zero is stored as zero: the comparison in storeAt cannot tell the two apart,
        // so otherwise whether a -0 took hold would depend on the value before it, and a state
        // text holding "-0" would not read back into a fresh instance as it was written.
        return v == 0.0 ? 0.0 : v;
    }
    // [thread-safe] Stores v, a value in storedForm, at index; true when it differs from the one
    // stored, which is then marked as changed.
    bool storeAt(ParamIndex index, double v);

    // [audio-thread] The indices (bit i for index 64 x word + i) whose values changed since the
    // last call, cleared by the call; every index counts as changed at construction. There is
    // one taker, the effect's processing, so that it redoes only the work a change asks for.
    uint64_t takeChanged(uint32_t word = 0)
    {
        return word < changedWords_ ? changed_[word].exchange(0, std::memory_order_acquire) : 0;
    }

private:
    int32_t search(uint32_t id) const; // indexOf past its first guess

    std::span<const ParamDef> defs_;
    std::unique_ptr<std::atomic<double>[]> values_;
    uint32_t changedWords_;
    std::unique_ptr<std::atomic<uint64_t>[]> changed_;
};

} // namespace vel
