// Snapshots, the change bracket, undo and redo, the A/B slots, dice and mutate.
#include "vel/platform/random_device.h"
#include "vel/shell/plugin.h"
#include "vel/state/state_text.h"

namespace vel {

Snapshot Plugin::takeSnapshot(const Snapshot* base)
{
    std::vector<TextItem> items;
    saveTextItems(items);
    Snapshot snapshot;
    snapshot.stateText = writeStateText(params_, {}, {});
    snapshot.presetName = currentPreset_;
    if (!base && !history_.undo.empty())
        base = &history_.undo.back();
    snapshot.items = shareItems(items, base);
    return snapshot;
}

void Plugin::applySnapshot(const Snapshot& s, const Snapshot& current)
{
    std::vector<StateExtra> ignored;
    readStateText(s.stateText, params_, ignored, nullptr);
    if (!sameItems(s.items, current.items))
        loadTextItems(textItemsOf(s));
    currentPreset_ = s.presetName;
    replaceQueuedEdits();
    rescanValues();
    markStateDirty();
}

void Plugin::beginChange()
{
    if (changeDepth_ == UINT32_MAX)
        return; // unbalanced callers; the outermost change stays open either way
    if (changeDepth_++ == 0)
        pending_ = takeSnapshot();
}

void Plugin::endChange()
{
    if (changeDepth_ == 0)
        return;
    --changeDepth_;
    if (changeDepth_ > 0 || !pending_)
        return;
    Snapshot now = takeSnapshot(&*pending_);
    if (!sameSetting(now, *pending_)) {
        history_.record(std::move(*pending_));
        markStateDirty();
    }
    pending_.reset();
}

void Plugin::endAllChanges()
{
    if (changeDepth_ == 0)
        return;
    changeDepth_ = 1;
    endChange();
}

void Plugin::undo()
{
    pending_.reset(); // an open change now records nothing when it closes
    Snapshot current = takeSnapshot();
    if (history_.undo.empty())
        return;
    Snapshot step = std::move(history_.undo.back());
    history_.undo.pop_back();
    history_.redo.push_back(current);
    applySnapshot(step, current);
}

void Plugin::redo()
{
    pending_.reset();
    Snapshot current = takeSnapshot();
    if (history_.redo.empty())
        return;
    Snapshot step = std::move(history_.redo.back());
    history_.redo.pop_back();
    history_.undo.push_back(current);
    history_.trim();
    applySnapshot(step, current);
}

void Plugin::switchAB()
{
    pending_.reset();
    Snapshot current = takeSnapshot();
    if (ab_.other)
        applySnapshot(*ab_.other, current);
    ab_.other = std::move(current);
    std::swap(history_, ab_.otherHistory);
    ab_.onB = !ab_.onB;
    markStateDirty();
}

void Plugin::copyToOther()
{
    pending_.reset();
    // The overwritten setting stays undoable in its own slot.
    if (ab_.other)
        ab_.otherHistory.record(std::move(*ab_.other));
    ab_.other = takeSnapshot();
    markStateDirty();
}

void Plugin::dice()
{
    beginChange();
    diceParams(platform::randomSeed());
    currentPreset_.clear();
    replaceQueuedEdits();
    rescanValues(); // the effect set values the host has not seen
    endChange();
}

void Plugin::mutate()
{
    beginChange();
    mutateParams(platform::randomSeed());
    currentPreset_.clear();
    replaceQueuedEdits();
    rescanValues();
    endChange();
}

} // namespace vel
