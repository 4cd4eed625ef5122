// Host state: what an instance saves and restores, the "clap.state" extension and the editor
// settings that travel with the state.
#include <algorithm>
#include <cmath>

#include "vel/clap/guard.h"
#include "vel/shell/plugin.h"
#include "vel/state/state_text.h"

namespace vel {

namespace {

constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 3.0;
// Logical editor sizes beyond this are nobody's screen; larger numbers are brought down to it.
constexpr double kMaxLogicalSize = 16384.0;
constexpr uint64_t kReadChunk = 4096;
// A stream that never ends would otherwise grow the text until memory runs out.
constexpr size_t kMaxStateBytes = size_t(1) << 30;

// [main-thread]
bool CLAP_ABI stateSave(const clap_plugin* plugin, const clap_ostream* stream)
{
    if (!plugin || !stream || !stream->write)
        return false;
    std::string text = Plugin::from(plugin)->saveState();
    size_t done = 0;
    while (done < text.size()) {
        uint64_t left = text.size() - done;
        int64_t wrote = stream->write(stream, text.data() + done, left);
        // A stream that reports more than it was given is broken; nothing it says counts.
        if (wrote <= 0 || static_cast<uint64_t>(wrote) > left)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// [main-thread]
bool CLAP_ABI stateLoad(const clap_plugin* plugin, const clap_istream* stream)
{
    if (!plugin || !stream || !stream->read)
        return false;
    std::string text;
    char buffer[kReadChunk];
    for (;;) {
        int64_t got = stream->read(stream, buffer, kReadChunk);
        if (got < 0 || static_cast<uint64_t>(got) > kReadChunk)
            return false;
        if (got == 0)
            break;
        if (text.size() + static_cast<size_t>(got) > kMaxStateBytes)
            return false;
        text.append(buffer, static_cast<size_t>(got));
    }
    return Plugin::from(plugin)->loadState(text);
}

const clap_plugin_state kState = {guardOn<ThreadRule::MainThread, stateSave, false>,
                                  guardOn<ThreadRule::MainThread, stateLoad, false>};

} // namespace

const clap_plugin_state* Plugin::stateExtension() { return &kState; }

std::pair<float, float> Plugin::editorLogicalSize() const
{
    if (editor_.savedWidth > 0.0f)
        return {editor_.savedWidth, editor_.savedHeight};
    return editorSize();
}

std::string Plugin::saveState()
{
    std::vector<StateExtra> extras{{"ui.zoom", editor_.zoom}};
    if (canResize()) {
        auto [width, height] = editorLogicalSize();
        extras.push_back({"ui.width", width});
        extras.push_back({"ui.height", height});
    }
    if (editor_.glow != look::defaultGlow || editor_.trails != look::defaultTrails) {
        extras.push_back({"ui.glow", editor_.glow});
        extras.push_back({"ui.trails", editor_.trails});
    }
    saveExtras(extras);

    std::vector<TextItem> items;
    saveTextItems(items);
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

bool Plugin::loadState(std::string_view text)
{
    std::vector<StateExtra> extras;
    std::vector<TextItem> items;
    if (!readStateText(text, params_, extras, &items))
        return false;
    applyExtras(extras, items);
    loadExtras(extras);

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

void Plugin::applyExtras(const std::vector<StateExtra>& extras, const std::vector<TextItem>& items)
{
    loadTextItems(items);
    for (const TextItem& item : items)
        if (item.name == "vel.preset")
            currentPreset_ = item.value;

    auto [width, height] = editorLogicalSize();
    bool sized = false;
    for (const StateExtra& extra : extras) {
        if (extra.key == "ui.zoom") {
            setZoom(extra.value);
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
    if (sized && canResize()) {
        editor_.savedWidth = width;
        editor_.savedHeight = height;
        savedSizeChanged();
    }
    rescanValues();
}

void Plugin::setZoom(double z)
{
    if (std::isnan(z))
        return;
    editor_.zoom = std::clamp(z, kMinZoom, kMaxZoom);
    zoomChanged();
}

void Plugin::zoomChanged()
{
    // The window takes the zoom and asks the host's "clap.gui" request_resize for its new size.
    if (window)
        window->zoomChanged();
}

void Plugin::savedSizeChanged()
{
    // The window adjusts the pixel size as adjust_size does and asks the host for it.
    if (window)
        window->savedSizeChanged();
}

} // namespace vel
