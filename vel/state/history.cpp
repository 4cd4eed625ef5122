#include "vel/state/history.h"

namespace vel {

void History::record(Snapshot step)
{
    undo.push_back(std::move(step));
    redo.clear();
    trim();
}

void History::trim()
{
    while (undo.size() > kMaxSteps)
        undo.pop_front();
    while (undo.size() >= 2 && undoBytes() > budget)
        undo.pop_front();
}

uint64_t History::undoBytes() const
{
    uint64_t total = 0;
    const Snapshot* older = nullptr;
    for (const Snapshot& step : undo) {
        total += step.stateText.size();
        for (const Snapshot::Item& item : step.items) {
            total += item.name.size();
            bool shared = false;
            if (older && item.value)
                for (const Snapshot::Item& o : older->items)
                    if (o.value == item.value) {
                        shared = true;
                        break;
                    }
            if (!shared && item.value)
                total += item.value->size();
        }
        older = &step;
    }
    return total;
}

} // namespace vel
