#include "vel/core/edit_generations.h"

namespace vel {

EditGenerations::EditGenerations(uint32_t count) : count_(count), slots_(new Slot[count]) {}

void EditGenerations::queued(uint32_t index, EditEvent& event)
{
    Slot& slot = slots_[index];
    event.generation = slot.generation.load(std::memory_order_relaxed);
    // Counted before the push, so that a consumer never takes more than was counted.
    slot.queued.store(slot.queued.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void EditGenerations::unqueued(uint32_t index)
{
    Slot& slot = slots_[index];
    slot.queued.store(slot.queued.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}

bool EditGenerations::waiting(uint32_t index) const
{
    const Slot& slot = slots_[index];
    return slot.taken.load(std::memory_order_acquire) != slot.queued.load(std::memory_order_relaxed);
}

void EditGenerations::supersede(uint32_t index)
{
    Slot& slot = slots_[index];
    slot.generation.store(slot.generation.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

bool EditGenerations::stands(uint32_t index, const EditEvent& event)
{
    if (index >= count_)
        return true;
    Slot& slot = slots_[index];
    const bool current = event.generation == slot.generation.load(std::memory_order_acquire);
    slot.taken.fetch_add(1, std::memory_order_release);
    switch (event.kind) {
    case EditEvent::GestureBegin:
        if (current)
            slot.open.store(true, std::memory_order_relaxed);
        return current;
    case EditEvent::GestureEnd: {
        const bool open = slot.open.exchange(false, std::memory_order_relaxed);
        return current || open;
    }
    default:
        return current;
    }
}

} // namespace vel
