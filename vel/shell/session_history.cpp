// Snapshots, the change bracket, undo and redo, the A/B slots, dice and mutate.
#include <type_traits>

#include "vel/platform/random_device.h"
#include "vel/shell/session.h"
#include "vel/state/state_text.h"

namespace vel {

Snapshot Session::takeSnapshot(const Snapshot* base)
{
    std::vector<TextItem> items;
    effect_.saveTextItems(items);
    Snapshot snapshot;
    snapshot.stateText = writeStateText(params_, {}, {});
    snapshot.presetName = currentPreset_;
    if (!base && !history_.undo.empty())
        base = &history_.undo.back();
    snapshot.items = shareItems(items, base);
    return snapshot;
}

void Session::applySnapshot(const Snapshot& s, const Snapshot& current)
{
    std::vector<StateExtra> ignored;
    readStateText(s.stateText, params_, ignored, nullptr);
    if (!sameItems(s.items, current.items))
        effect_.loadTextItems(textItemsOf(s));
    currentPreset_ = s.presetName;
    replaceQueuedEdits();
    observer_.valuesReplaced();
    observer_.settingChanged();
}

void Session::beginChange()
{
    if (changeDepth_ == UINT32_MAX)
        return; // unbalanced callers; the outermost change stays open either way
    if (changeDepth_++ == 0)
        pending_ = takeSnapshot();
}

void Session::endChange()
{
    if (changeDepth_ == 0)
        return;
    --changeDepth_;
    if (changeDepth_ > 0 || !pending_)
        return;
    Snapshot now = takeSnapshot(&*pending_);
    if (!sameSetting(now, *pending_)) {
        history_.record(std::move(*pending_));
        observer_.settingChanged();
    }
    pending_.reset();
}

void Session::endAllChanges()
{
    if (changeDepth_ == 0)
        return;
    changeDepth_ = 1;
    endChange();
}

template <typename From, typename To> void Session::step(From& from, To& to)
{
    pending_.reset(); // an open change now records nothing when it closes
    Snapshot current = takeSnapshot();
    if (from.empty())
        return;
    Snapshot step = std::move(from.back());
    from.pop_back();
    to.push_back(current);
    if constexpr (std::is_same_v<To, decltype(history_.undo)>)
        history_.trim(); // a redo grows the undo steps
    applySnapshot(step, current);
}

void Session::undo() { step(history_.undo, history_.redo); }

void Session::redo() { step(history_.redo, history_.undo); }

void Session::switchAB()
{
    pending_.reset();
    Snapshot current = takeSnapshot();
    if (ab_.other)
        applySnapshot(*ab_.other, current);
    ab_.other = std::move(current);
    std::swap(history_, ab_.otherHistory);
    ab_.onB = !ab_.onB;
    observer_.settingChanged();
}

void Session::copyToOther()
{
    pending_.reset();
    // The overwritten setting stays undoable in its own slot.
    if (ab_.other)
        ab_.otherHistory.record(std::move(*ab_.other));
    ab_.other = takeSnapshot();
    observer_.settingChanged();
}

void Session::dice()
{
    beginChange();
    effect_.diceParams(platform::randomSeed());
    currentPreset_.clear();
    replaceQueuedEdits();
    observer_.valuesReplaced(); // the effect set values the host has not seen
    endChange();
}

void Session::mutate()
{
    beginChange();
    effect_.mutateParams(platform::randomSeed());
    currentPreset_.clear();
    replaceQueuedEdits();
    observer_.valuesReplaced();
    endChange();
}

} // namespace vel
