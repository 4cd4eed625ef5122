#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "vel/core/edit_queue.h"

namespace vel {

// Which queued editor edits still stand. An undo, a preset or a state load sets parameters
// while the edits made before it may still wait in the queue (a host that takes no events
// while stopped takes them at play, after it has read the new values): those edits are then
// stale, and the host must not hear them after the setting that replaced them. Each edit is
// queued with its parameter's generation; superseding a parameter starts a new one, and the
// consumer passes over what an older one queued. A gesture the host has already seen begin
// still gets its end, so the host never keeps one open.
class EditGenerations {
public:
    explicit EditGenerations(uint32_t count);

    // [main-thread] An edit of the parameter at index, stamped with its generation, is about
    // to be queued; unqueued() when the queue was full after all.
    void queued(uint32_t index, EditEvent& event);
    void unqueued(uint32_t index);
    // [main-thread] Edits of index wait in the queue that no consumer has taken yet.
    bool waiting(uint32_t index) const;
    // [main-thread] Every edit of index queued so far is stale.
    void supersede(uint32_t index);

    // [consumer] Whether the host is to hear this edit of the parameter at index; it counts as
    // taken either way.
    bool stands(uint32_t index, const EditEvent& event);

private:
    struct Slot {
        std::atomic<uint32_t> generation{0};
        std::atomic<uint32_t> queued{0}; // written by the main thread only
        std::atomic<uint32_t> taken{0};  // written by the consumer only
        std::atomic<bool> open{false};   // the host has seen a begin and no end yet (consumer's)
    };
    uint32_t count_;
    std::unique_ptr<Slot[]> slots_;
};

} // namespace vel
