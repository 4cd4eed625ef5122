// The state text: what an instance saves and restores, and the editor settings that travel with
// it.
#include <algorithm>
#include <cmath>

#include "vel/shell/session.h"
#include "vel/state/state_text.h"

namespace vel {

namespace {

constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 3.0;
// Logical editor sizes beyond this are nobody's screen; larger numbers are brought down to it.
constexpr double kMaxLogicalSize = 16384.0;

} // namespace

std::pair<float, float> Session::editorLogicalSize() const
{
    if (editor_.savedWidth > 0.0f)
        return {editor_.savedWidth, editor_.savedHeight};
    return effect_.editorSize();
}

std::string Session::saveState()
{
    std::vector<StateExtra> extras{{"ui.zoom", editor_.zoom}};
    if (effect_.canResize()) {
        auto [width, height] = editorLogicalSize();
        extras.push_back({"ui.width", width});
        extras.push_back({"ui.height", height});
    }
    if (editor_.glow != look::defaultGlow || editor_.trails != look::defaultTrails) {
        extras.push_back({"ui.glow", editor_.glow});
        extras.push_back({"ui.trails", editor_.trails});
    }
    effect_.saveExtras(extras);

    std::vector<TextItem> items;
    effect_.saveTextItems(items);
    // The name goes unescaped; one with a line break would write lines of its own into the
    // state, so such a name (which no preset source makes) is left out.
    if (!currentPreset_.empty() && currentPreset_.find('\n') == std::string::npos)
        items.push_back({"vel.preset", currentPreset_});
    if (ab_.other) {
        extras.push_back({"vel.ab", ab_.onB ? 1.0 : 0.0});
        items.push_back({"vel.other", escapeStateValue(joinTextItems(ab_.other->stateText, textItemsOf(*ab_.other)))});
    }
    return writeStateText(params_, extras, items);
}

bool Session::loadState(std::string_view text)
{
    std::vector<StateExtra> extras;
    std::vector<TextItem> items;
    if (!readStateText(text, params_, extras, &items))
        return false;
    replaceQueuedEdits();
    applyExtras(extras, items);
    effect_.loadExtras(extras);

    // A loaded state is a new beginning: no history, no open change, slot A, no other slot.
    history_.clear();
    ab_.otherHistory.clear();
    pending_.reset();
    changeDepth_ = 0;
    ab_.other.reset();
    ab_.onB = false;

    for (const StateExtra& extra : extras)
        if (extra.key == "vel.ab")
            ab_.onB = extra.value != 0.0;
    const TextItem* otherItem = nullptr;
    for (const TextItem& item : items)
        if (item.name == "vel.other")
            otherItem = &item;
    if (otherItem) {
        Snapshot base = takeSnapshot();
        SplitState split = splitTextItems(unescapeStateValue(otherItem->value));
        Snapshot slot;
        slot.stateText = std::move(split.rest);
        slot.items = shareItems(split.items, &base);
        ab_.other = std::move(slot);
    }
    return true;
}

void Session::applyExtras(const std::vector<StateExtra>& extras, const std::vector<TextItem>& items)
{
    effect_.loadTextItems(items);
    for (const TextItem& item : items)
        if (item.name == "vel.preset")
            currentPreset_ = item.value;

    auto [width, height] = editorLogicalSize();
    bool sized = false;
    for (const StateExtra& extra : extras) {
        if (extra.key == "ui.zoom") {
            // A zoom the host refused for the open editor is kept all the same: the next
            // opening offers it.
            if (!setZoom(extra.value) && !std::isnan(extra.value))
                editor_.zoom = std::clamp(extra.value, kMinZoom, kMaxZoom);
        } else if (extra.key == "ui.width") {
            width = static_cast<float>(std::clamp(extra.value, 0.0, kMaxLogicalSize));
            sized = true;
        } else if (extra.key == "ui.height") {
            height = static_cast<float>(std::clamp(extra.value, 0.0, kMaxLogicalSize));
            sized = true;
        } else if (extra.key == "ui.glow") {
            editor_.glow = look::snapToLevel(look::glowLevels, extra.value);
        } else if (extra.key == "ui.trails") {
            editor_.trails = look::snapToLevel(look::trailsLevels, extra.value);
        }
    }
    if (sized && effect_.canResize()) {
        editor_.savedWidth = width;
        editor_.savedHeight = height;
        observer_.savedSizeChanged();
    }
    observer_.valuesReplaced();
}

bool Session::setZoom(double z)
{
    if (std::isnan(z))
        return false;
    z = std::clamp(z, kMinZoom, kMaxZoom);
    // The open window asks the host's "clap.gui" request_resize for its new size; a refusal
    // means the host keeps its area as it is, so the editor must too.
    if (!observer_.takeZoom(z))
        return false;
    editor_.zoom = z;
    return true;
}

} // namespace vel
