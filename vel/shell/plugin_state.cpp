// Host state: what an instance saves and restores, the "clap.state" extension and the editor
// settings that travel with the state.
#include <algorithm>
#include <cmath>

#include "vel/shell/plugin.h"
#include "vel/state/state_text.h"

namespace vel {

namespace {

constexpr float kDefaultGlow = 0.5f;
constexpr float kDefaultTrails = 0.2f;
constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 3.0;
// Logical editor sizes beyond this are nobody's screen; larger numbers are brought down to it.
constexpr double kMaxLogicalSize = 16384.0;
constexpr uint64_t kReadChunk = 4096;
// A stream that never ends would otherwise grow the text until memory runs out.
constexpr size_t kMaxStateBytes = size_t(1) << 30;

// The nearest of three steps; a value exactly between two takes the lower. The midpoints are
// written as the decimal numbers a state holds, so 0.25 and 0.45 are ties as typed.
float snap(double x, float low, float mid, float high, double lowMid, double midHigh)
{
    if (x <= lowMid)
        return low;
    if (x <= midHigh)
        return mid;
    return high;
}

float snapGlow(double x) { return snap(x, 0.0f, 0.5f, 1.0f, 0.25, 0.75); }
float snapTrails(double x) { return snap(x, 0.0f, 0.2f, 0.7f, 0.1, 0.45); }

// [main-thread]
bool CLAP_ABI stateSave(const clap_plugin* plugin, const clap_ostream* stream)
{
    if (!plugin || !stream || !stream->write)
        return false;
    try {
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
    } catch (...) {
        return false;
    }
}

// [main-thread]
bool CLAP_ABI stateLoad(const clap_plugin* plugin, const clap_istream* stream)
{
    if (!plugin || !stream || !stream->read)
        return false;
    try {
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
    } catch (...) {
        return false;
    }
}

const clap_plugin_state kState = {stateSave, stateLoad};

} // namespace

const clap_plugin_state* Plugin::stateExtension() { return &kState; }

void Plugin::rescanValues()
{
    if (auto* hostParams = hostExtension<clap_host_params>(CLAP_EXT_PARAMS); hostParams && hostParams->rescan)
        hostParams->rescan(host, CLAP_PARAM_RESCAN_VALUES);
}

std::pair<float, float> Plugin::editorLogicalSize() const
{
    if (savedWidth > 0.0f)
        return {savedWidth, savedHeight};
    return editorSize();
}

std::string Plugin::saveState()
{
    std::vector<StateExtra> extras{{"ui.zoom", zoom}};
    if (canResize()) {
        auto [width, height] = editorLogicalSize();
        extras.push_back({"ui.width", width});
        extras.push_back({"ui.height", height});
    }
    if (glow != kDefaultGlow || trails != kDefaultTrails) {
        extras.push_back({"ui.glow", glow});
        extras.push_back({"ui.trails", trails});
    }
    saveExtras(extras);

    std::vector<TextItem> items;
    saveTextItems(items);
    // The name goes unescaped; one with a line break would write lines of its own into the
    // state, so such a name (which no preset source makes) is left out.
    if (!currentPreset.empty() && currentPreset.find('\n') == std::string::npos)
        items.push_back({"vel.preset", currentPreset});
    if (other) {
        extras.push_back({"vel.ab", onB ? 1.0 : 0.0});
        items.push_back({"vel.other", escapeStateValue(joinTextItems(other->stateText, textItemsOf(*other)))});
    }
    return writeStateText(params, extras, items);
}

bool Plugin::loadState(std::string_view text)
{
    std::vector<StateExtra> extras;
    std::vector<TextItem> items;
    if (!readStateText(text, params, extras, &items))
        return false;
    applyExtras(extras, items);
    loadExtras(extras);

    // A loaded state is a new beginning: no history, no open change, slot A, no other slot.
    history.clear();
    otherHistory.clear();
    pending.reset();
    changeDepth = 0;
    other.reset();
    onB = false;

    for (const StateExtra& extra : extras)
        if (extra.key == "vel.ab")
            onB = extra.value != 0.0;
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
        other = std::move(slot);
    }
    return true;
}

void Plugin::applyExtras(const std::vector<StateExtra>& extras, const std::vector<TextItem>& items)
{
    loadTextItems(items);
    for (const TextItem& item : items)
        if (item.name == "vel.preset")
            currentPreset = item.value;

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
            glow = snapGlow(extra.value);
        } else if (extra.key == "ui.trails") {
            trails = snapTrails(extra.value);
        }
    }
    if (sized && canResize()) {
        savedWidth = width;
        savedHeight = height;
        savedSizeChanged();
    }
    rescanValues();
}

void Plugin::setZoom(double z)
{
    if (std::isnan(z))
        return;
    zoom = std::clamp(z, kMinZoom, kMaxZoom);
    zoomChanged();
}

void Plugin::zoomChanged()
{
    // The one place an open editor learns the zoom: the window takes it and asks the host's
    // "clap.gui" request_resize for its new pixel size. No window exists yet, so nothing to do.
}

void Plugin::savedSizeChanged()
{
    // The one place an open editor learns a restored size: the pixel size (the logical size
    // times the zoom, to the nearest integers) is adjusted as adjust_size does, the host's
    // "clap.gui" request_resize is asked for it and, when accepted, the window takes it.
    // No window exists yet, so nothing to do.
}

} // namespace vel
