#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/core/edit_queue.h"
#include "vel/core/params.h"
#include "vel/core/process_block.h"
#include "vel/glyph/glyph_command.h"
#include "vel/state/history.h"
#include "vel/state/preset_store.h"
#include "vel/state/snapshot.h"

namespace vel {

struct ThemeRow;
struct StateExtra;
struct TextItem;
struct FactoryPreset;
namespace ui {
class WidgetHost;
}

// Modulation routing of plug-ins with modulation sources; none here, so it stays empty.
struct Modulation {};

// The framework's CLAP shell: one object per plug-in instance. The effect derives from it
// and supplies its behaviour through the virtual operations below.
class Plugin {
public:
    enum Kind : uint32_t { Effect = 0, EffectWithNotes = 1, Instrument = 2 };

    Plugin(const clap_host* host, const clap_plugin_descriptor* descriptor, std::span<const ParamDef> defs);
    virtual ~Plugin();

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // The record the host holds; plugin_data points back here.
    const clap_plugin* clap() const { return &clapPlugin; }
    static Plugin* from(const clap_plugin* plugin) { return static_cast<Plugin*>(plugin->plugin_data); }

    // --- what an effect supplies ---
    virtual void prepareAudio(double sampleRate) = 0; // [main-thread] from activate
    // [audio-thread] At the start of the first process call after activate or reset: the
    // effect clears its history and starts from the values the store holds at that moment.
    virtual void resetAudio() {}
    virtual void process(const ProcessBlock& block) = 0; // [audio-thread] one stretch
    virtual std::pair<float, float> editorSize() const = 0;
    virtual void buildEditor(ui::WidgetHost& host) = 0;
    virtual bool canResize() const { return false; }
    virtual std::pair<float, float> minEditorSize() const { return editorSize(); }
    virtual uint32_t latency() const { return 0; }
    virtual int editorVariant() const { return 0; }
    virtual void saveExtras(std::vector<StateExtra>& extras) { (void)extras; }
    virtual void loadExtras(const std::vector<StateExtra>& extras) { (void)extras; }
    virtual std::string_view description() const;
    virtual bool hasSidechain() const { return false; }
    virtual const Modulation* modulation() const { return nullptr; }
    virtual void saveTextItems(std::vector<TextItem>& items) { (void)items; }
    virtual void loadTextItems(const std::vector<TextItem>& items) { (void)items; }
    virtual std::span<const FactoryPreset> factoryPresets() const { return {}; }
    virtual bool canRandomize() const { return false; }
    virtual void diceParams(uint64_t seed) { (void)seed; }
    virtual void mutateParams(uint64_t seed) { (void)seed; }
    virtual ParamDef displayDef(const ParamDef& def) const { return def; }

    // --- editor edits (main thread) ---
    void beginEdit(uint32_t id);
    void performEdit(uint32_t id, double x);
    void endEdit(uint32_t id);
    bool editFromText(uint32_t id, std::string_view text);
    std::string valueText(const ParamDef& def, double x) const;
    double displayValue(uint32_t id) const;
    // A typed text as the stored value it stands for, through the display definition.
    std::optional<double> storedFromText(const ParamDef& def, std::string_view text) const;

    // [any-thread] Hands the queued editor edits to the host's output queue.
    void flushEdits(const clap_output_events* out);

    // --- state, presets and history (vel/state) ---
    // Host state and editor settings, all [main-thread].
    std::string saveState();
    bool loadState(std::string_view text); // false, with nothing changed, for a wrong header
    void applyExtras(const std::vector<StateExtra>& extras, const std::vector<TextItem>& items);
    void setZoom(double z);
    // The editor's logical size: the saved one when there is one, else editorSize().
    std::pair<float, float> editorLogicalSize() const;
    static const clap_plugin_state* stateExtension();

    // Snapshots, undo and redo, the A/B slots, dice and mutate, all [main-thread].
    Snapshot takeSnapshot(const Snapshot* base = nullptr); // no base: the newest undo step
    void applySnapshot(const Snapshot& s, const Snapshot& current);
    void beginChange();
    void endChange();
    void endAllChanges();
    void undo();
    void redo();
    void switchAB();
    void copyToOther();
    void dice();
    void mutate();

    // Presets, all [main-thread].
    std::string presetText();
    bool loadPreset(std::string_view name);
    bool savePreset(std::string_view name);
    std::vector<std::string> presetNames() const;
    std::vector<PresetEntry> browserEntries() const;

    // Where a changed zoom or saved size reaches the open editor window and the host.
    void zoomChanged();
    void savedSizeChanged();
    // Asks the host, when it offers "clap.params", to read every value anew.
    void rescanValues();
    // --- end of state, presets and history ---

    // Members, in the framework's order.
    clap_plugin clapPlugin;
    const clap_host* host;
    Params params;
    EditQueue editQueue;
    double zoom = 1.0;
    float savedWidth = 0.0f;
    float savedHeight = 0.0f;
    float glow = 0.5f;
    float trails = 0.2f;
    PresetStore presets;
    std::string currentPreset;
    History history;
    std::optional<Snapshot> pending;
    uint32_t changeDepth = 0;
    bool onB = false;
    std::optional<Snapshot> other;
    History otherHistory;
    const ThemeRow* theme;
    std::span<const glyph::GlyphCommand> icon;
    uint32_t timerId = UINT32_MAX;
    double sampleRate = 48000.0;
    uint32_t latencyReported = 0;
    bool restartRequested = false;
    bool startPending = false; // resetAudio is due at the next process call
    uint32_t kind = Effect;

    static constexpr uint32_t kNoteCapacity = 1024;
    NoteEvent noteQueue[kNoteCapacity];
    uint32_t noteCount = 0;
    uint32_t noteRead = 0;

    // The host's side of an extension, looked up anew at every use; null when it has none.
    template <typename T> const T* hostExtension(const char* id) const
    {
        if (!host || !host->get_extension)
            return nullptr;
        return static_cast<const T*>(host->get_extension(host, id));
    }

    // [audio-thread] The processing frame: stretches between events, then the effect.
    clap_process_status processFrame(const clap_process* process);

private:
    void pushEdit(EditEvent event);
    void collectNotes(const clap_process* process, uint32_t frames);
};

} // namespace vel
