// Snapshots, the change bracket, undo and redo, the A/B slots, dice and mutate.
#include "vel/shell/plugin.h"
#include "vel/platform/random_device.h"
#include "vel/state/state_text.h"

namespace vel {

Snapshot Plugin::takeSnapshot(const Snapshot* base)
{
    std::vector<TextItem> items;
    saveTextItems(items);
    Snapshot snapshot;
    snapshot.stateText = writeStateText(params, {}, {});
    snapshot.presetName = currentPreset;
    if (!base && !history.undo.empty())
        base = &history.undo.back();
    snapshot.items = shareItems(items, base);
    return snapshot;
}

void Plugin::applySnapshot(const Snapshot& s, const Snapshot& current)
{
    std::vector<StateExtra> ignored;
    readStateText(s.stateText, params, ignored, nullptr);
    if (!sameItems(s.items, current.items))
        loadTextItems(textItemsOf(s));
    currentPreset = s.presetName;
    rescanValues();
}

void Plugin::beginChange()
{
    if (changeDepth == UINT32_MAX)
        return; // unbalanced callers; the outermost change stays open either way
    if (changeDepth++ == 0)
        pending = takeSnapshot();
}

void Plugin::endChange()
{
    if (changeDepth == 0)
        return;
    --changeDepth;
    if (changeDepth > 0 || !pending)
        return;
    Snapshot now = takeSnapshot(&*pending);
    if (!sameSetting(now, *pending))
        history.record(std::move(*pending));
    pending.reset();
}

void Plugin::endAllChanges()
{
    if (changeDepth == 0)
        return;
    changeDepth = 1;
    endChange();
}

void Plugin::undo()
{
    pending.reset(); // an open change now records nothing when it closes
    Snapshot current = takeSnapshot();
    if (history.undo.empty())
        return;
    Snapshot step = std::move(history.undo.back());
    history.undo.pop_back();
    history.redo.push_back(current);
    applySnapshot(step, current);
}

void Plugin::redo()
{
    pending.reset();
    Snapshot current = takeSnapshot();
    if (history.redo.empty())
        return;
    Snapshot step = std::move(history.redo.back());
    history.redo.pop_back();
    history.undo.push_back(current);
    history.trim();
    applySnapshot(step, current);
}

void Plugin::switchAB()
{
    pending.reset();
    Snapshot current = takeSnapshot();
    if (other)
        applySnapshot(*other, current);
    other = std::move(current);
    std::swap(history, otherHistory);
    onB = !onB;
}

void Plugin::copyToOther()
{
    pending.reset();
    // The overwritten setting stays undoable in its own slot.
    if (other)
        otherHistory.record(std::move(*other));
    other = takeSnapshot();
}

void Plugin::dice()
{
    beginChange();
    diceParams(platform::randomSeed());
    currentPreset.clear();
    rescanValues(); // the effect set values the host has not seen
    endChange();
}

void Plugin::mutate()
{
    beginChange();
    mutateParams(platform::randomSeed());
    currentPreset.clear();
    rescanValues();
    endChange();
}

} // namespace vel
