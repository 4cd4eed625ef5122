#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "vel/state/snapshot.h"

namespace vel {

// The undo and redo steps of one A/B slot, limited in steps and in bytes.
// [main-thread] every operation.
class History {
public:
    static constexpr size_t kMaxSteps = 64;
    static constexpr uint64_t kDefaultBudget = 268435456; // 256 MiB

    explicit History(uint64_t budget = kDefaultBudget) : budget(budget) {}

    // A new undo step: appended, redo emptied, then trimmed.
    void record(Snapshot step);
    // Drops the oldest steps beyond 64, then while the bytes exceed the budget; one always stays.
    void trim();
    // The bytes the undo steps hold; a value the next older step holds as the very same
    // object counts once.
    uint64_t undoBytes() const;
    void clear()
    {
        undo.clear();
        redo.clear();
    }

    uint64_t budget;
    std::deque<Snapshot> undo;  // oldest first
    std::vector<Snapshot> redo; // the newest undone step last
};

} // namespace vel
