#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/core/edit_queue.h"
#include "vel/core/params.h"
#include "vel/gfx/look.h"
#include "vel/glyph/glyph_command.h"
#include "vel/shell/editor_link.h"
#include "vel/shell/modulation.h"
#include "vel/shell/stretch.h"
#include "vel/shell/product.h"
#include "vel/shell/thread_check.h"
#include "vel/state/history.h"
#include "vel/state/preset_store.h"
#include "vel/state/snapshot.h"

// vel::Plugin, the CLAP shell. How the three common journeys travel through it:
//
// An editor edit [main-thread]. A widget calls beginEdit: the history opens a change with a
// snapshot of the setting, and a gesture-begin event goes into the edit queue. Each step of the
// gesture calls performEdit, which clamps the value into the parameter store, where the audio
// thread sees it at once, and queues a value event; endEdit queues the gesture end and closes
// the change, recording one undo step when the setting differs. Every push asks the host to
// flush; the next process call (or the params flush callback) hands the queued events to the
// host's output queue so that it learns of the change and records automation.
//
// A host automation event [audio-thread]. process cuts the block into stretches at every
// event that may change what the effect sees; a CLAP_EVENT_PARAM_VALUE is applied to the store
// at its own frame, before the stretch that begins there, so the effect's process reads the
// new value from that frame on. An effect may take values within a stretch instead
// (takeValueWithinStretch), where a value only moves what it glides towards; a value that
// changes nothing ends no stretch. Values at or past the block's end apply before process
// returns. Outside process, the params flush callback applies the values in the same way.
//
// A state load [main-thread]. The "clap.state" load callback reads the host's stream whole and
// hands the text to loadState: the state reader sets every parameter it names (the rest keep
// their values), the editor settings are applied (the open window learns of a new zoom or size
// through the EditorWindow the editor layer installed), the effect loads its own extras and
// text items, the history and A/B slot start anew, and the host is asked to read every value
// again. A text with the wrong header changes nothing and the callback returns false.

namespace vel {

struct ThemeRow;
struct StateExtra;
struct TextItem;
struct FactoryPreset;
namespace ui {
class WidgetHost;
}

// The editor settings an instance keeps and saves with its state.
struct EditorSettings {
    double zoom = 1.0;
    float savedWidth = 0.0f; // logical units; 0: no size saved
    float savedHeight = 0.0f;
    float glow = look::defaultGlow;
    float trails = look::defaultTrails;
};

// The framework's CLAP shell: one object per plug-in instance. The effect derives from it
// and supplies its behaviour through the virtual operations below.
class Plugin {
public:
    using Kind = PluginKind;
    using enum PluginKind;

    // Everything the product is comes with its record (product.h); the effect adds behaviour.
    Plugin(const clap_host* host, const Product& product);
    virtual ~Plugin();

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // The record the host holds; plugin_data points back here.
    const clap_plugin* clap() const { return &clapPlugin; }
    static Plugin* from(const clap_plugin* plugin) { return static_cast<Plugin*>(plugin->plugin_data); }

    // --- what an effect supplies ---
    // Each tagged with its thread in the legend's words (vel/clap/thread_legend.h); [thread-safe]
    // ones run on the audio thread too, so they must not allocate, lock or block.
    virtual void prepareAudio(double sampleRate) = 0; // [main-thread & !active] from activate
    // [audio-thread & active] At the start of the first process call after activate or reset: the
    // effect clears its history and starts from the values the store holds at that moment.
    virtual void resetAudio() {}
    virtual void process(const Stretch& stretch) = 0; // [audio-thread & active]
    // [audio-thread & active] A host value for the parameter at index, which changes its stored value, lies
    // at frame (> 0) of the stretch being gathered. True: the effect takes it there itself, the
    // stretch goes on, and the value is stored at once (the effect finds it there the next time it
    // looks, at the latest in process); false: the stretch ends at the event, as for any other.
    virtual bool takeValueWithinStretch(ParamIndex index, uint32_t frame)
    {
        (void)index;
        (void)frame;
        return false;
    }
    virtual std::pair<float, float> editorSize() const = 0;                        // [main-thread]
    virtual void buildEditor(ui::WidgetHost& host) = 0;                            // [main-thread]
    virtual bool canResize() const { return false; }                               // [main-thread]
    virtual std::pair<float, float> minEditorSize() const { return editorSize(); } // [main-thread]
    // [thread-safe] activate reads it, and process compares it with the reported one.
    virtual uint32_t latency() const { return 0; }
    virtual int editorVariant() const { return 0; }                                  // [main-thread]
    virtual void saveExtras(std::vector<StateExtra>& extras) { (void)extras; }       // [main-thread]
    virtual void loadExtras(const std::vector<StateExtra>& extras) { (void)extras; } // [main-thread]
    virtual std::string_view description() const;                                    // [main-thread]
    // [thread-safe] the audio-ports extension and process both ask.
    virtual bool hasSidechain() const { return false; }
    // [main-thread] The routing of a plug-in with modulation sources (modulation.h); none by default.
    virtual Modulation* modulation() const { return nullptr; }
    virtual void saveTextItems(std::vector<TextItem>& items) { (void)items; }       // [main-thread]
    virtual void loadTextItems(const std::vector<TextItem>& items) { (void)items; } // [main-thread]
    // [main-thread] The record's, unless the effect makes them itself.
    virtual std::span<const FactoryPreset> factoryPresets() const { return product_.factoryPresets; }
    virtual bool canRandomize() const { return false; }      // [main-thread]
    virtual void diceParams(uint64_t seed) { (void)seed; }   // [main-thread]
    virtual void mutateParams(uint64_t seed) { (void)seed; } // [main-thread]
    // [thread-safe] value texts on the main thread, the effect's own targets on the audio thread.
    virtual ParamDef displayDef(const ParamDef& def) const { return def; }

    // --- editor edits, all [main-thread] ---
    void beginEdit(uint32_t id);
    void performEdit(uint32_t id, double x);
    void endEdit(uint32_t id);
    bool editFromText(uint32_t id, std::string_view text);
    std::string valueText(const ParamDef& def, double x) const;
    double displayValue(uint32_t id) const;
    // A typed text as the stored value it stands for, through the display definition.
    std::optional<double> storedFromText(const ParamDef& def, std::string_view text) const;

    // [thread-safe] Hands the queued editor edits to the host's output queue.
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
    // Notices to the host, told at its next main-thread callback (host_notices.cpp).
    // [main-thread] Values were replaced (state, preset, history): the host reads them anew, and
    // the value texts too when a mapping from value to text changed.
    void rescanValues();
    // [thread-safe] A stepped parameter changed (such as a switch that changes Gain's texts):
    // the host reads the texts anew if a mapping really changed.
    void textsMayHaveChanged();
    // [main-thread] The setting changed outside the host's sight: it marks its project modified.
    void markStateDirty();
    // [main-thread] on_main_thread: the notices asked for since the last one.
    void onMainThread();
    // [main-thread] Each tick of the open editor's timer: the waiting notices, and the values
    // of edits a host takes no events for while it neither processes nor flushes.
    void onEditorTimer();
    // --- end of state, presets and history ---

    // --- what the editor layer reaches ---
    const clap_host* host() const { return host_; }
    Params& params() { return params_; }
    const Params& params() const { return params_; }
    EditQueue& editQueue() { return editQueue_; }
    EditorSettings& editorSettings() { return editor_; }
    const EditorSettings& editorSettings() const { return editor_; }
    PresetStore& presets() { return presets_; }
    const PresetStore& presets() const { return presets_; }
    const std::string& currentPreset() const { return currentPreset_; }
    void setCurrentPreset(std::string name) { currentPreset_ = std::move(name); }
    const History& history() const { return history_; }
    // The byte budget of both slots' histories (256 MiB each unless set).
    void setHistoryBudget(uint64_t bytes) { history_.budget = ab_.otherHistory.budget = bytes; }
    const std::optional<Snapshot>& pending() const { return pending_; } // the open change's start
    uint32_t changeDepth() const { return changeDepth_; }
    bool onB() const { return ab_.onB; }
    const std::optional<Snapshot>& other() const { return ab_.other; }
    const History& otherHistory() const { return ab_.otherHistory; }

    // What the product record says.
    const Product& product() const { return product_; }
    const ThemeRow* theme() const { return theme_; }
    std::span<const glyph::GlyphCommand> icon() const { return product_.icon; }
    const EditorLink* editorLink() const { return product_.editor; }
    Kind kind() const { return product_.kind; }

    // The host timer of the open editor; all ones when none is registered.
    uint32_t timerId() const { return timerId_; }
    void setTimerId(uint32_t id) { timerId_ = id; }
    // [main-thread] Closes the editor as the GUI destroy callback does: the timer is
    // unregistered when the host offers timer support, then the window goes.
    void closeEditor();
    // [main-thread] The open window becomes `next` (null: none). The window being ticked is
    // kept until its tick returns, as the host may close or replace the editor from inside a
    // call the tick makes to it.
    void replaceWindow(std::unique_ptr<EditorWindow> next);
    // [main-thread] Runs the open window's tick through `tick`, safe against that.
    template <typename Tick> void tickWindow(Tick tick)
    {
        if (!window || windowBusy())
            return;
        busyWindow_ = window.get();
        tick(*window);
        busyWindow_ = nullptr;
        retiredWindow_.reset();
    }
    // A host that runs its timers or callbacks from inside a call the tick made to it finds
    // the plug-in busy: those wait for the next tick.
    bool windowBusy() const { return busyWindow_ != nullptr; }

    double sampleRate() const { return sampleRate_; }

    // The host's side of an extension, looked up anew at every use; null when it has none.
    template <typename T> const T* hostExtension(const char* id) const
    {
        if (!host_ || !host_->get_extension)
            return nullptr;
        return static_cast<const T*>(host_->get_extension(host_, id));
    }

    // --- what the shell's own callbacks call ---
    // [main-thread] activate: false for a rate that is no rate; otherwise the rate, the effect
    // prepared, and the host told of a latency that differs from the one it knows.
    bool activate(double sampleRate);
    // [main-thread & active] deactivate: nothing is released; the next activate prepares again.
    void deactivate() { active_ = false; }
    // [main-thread] init: the host's thread check, looked up once.
    void attachThreadCheck() { threadCheck_.attach(host_); }
    // [thread-safe] Between activate and deactivate (changed only while the host runs neither
    // thread's other calls).
    bool isActive() const { return active_; }
    const ThreadCheck& threadCheck() const { return threadCheck_; }
    // [audio-thread] reset: the effect starts afresh at the next process call.
    void requestFreshStart() { startPending_ = true; }
    // [main-thread] The latency the host was last told of.
    uint32_t reportedLatency() const { return latency_.reported; }
    // [audio-thread] The processing frame: stretches between events, then the effect.
    clap_process_status processFrame(const clap_process* process);

    // The open editor window; none while the editor is closed. The editor layer creates and
    // destroys it; the shell only forwards zoom and size changes to it.
    std::unique_ptr<EditorWindow> window;

private:
    // The latency the host knows of, and whether it was asked to restart since activation.
    struct LatencyBookkeeping {
        uint32_t reported = 0;
        bool restartRequested = false;
    };
    // The other A/B slot: which one is in use, the setting and history of the one that is not.
    struct AbSlot {
        bool onB = false;
        std::optional<Snapshot> other;
        History otherHistory;
    };
    // The notes of the block being processed, in time order.
    struct NoteQueue {
        static constexpr uint32_t kCapacity = 1024;
        NoteEvent events[kCapacity];
        uint32_t count = 0;
        uint32_t read = 0;
    };

    // The editor's edits against what the host took of them, for hosts that take nothing while
    // stopped; all [main-thread] but the takes.
    struct CatchUp {
        uint32_t takesSeen = 0;
        uint32_t idleTicks = 0;
        uint64_t pushes = 0;
        uint64_t pushesTold = 0;
        bool told = false;
    };
    enum Notice : uint32_t { kNoticeValues = 1, kNoticeTexts = 2, kNoticeDirty = 4 };

    void pushEdit(EditEvent event);
    void postNotice(Notice notice); // [thread-safe]
    bool takeChangedTextMappings();
    void collectNotes(const clap_process* process, uint32_t frames);

    Product product_;
    clap_plugin clapPlugin;
    const clap_host* host_;
    Params params_;
    EditQueue editQueue_;
    EditorSettings editor_;
    PresetStore presets_;
    std::string currentPreset_;
    History history_;
    std::optional<Snapshot> pending_;
    uint32_t changeDepth_ = 0;
    AbSlot ab_;
    const ThemeRow* theme_;
    uint32_t timerId_ = UINT32_MAX;
    double sampleRate_ = 48000.0;
    LatencyBookkeeping latency_;
    bool startPending_ = false; // resetAudio is due at the next process call
    bool active_ = false;
    ThreadCheck threadCheck_;
    std::atomic<uint32_t> notices_{0};    // Notice bits waiting for the main thread
    std::vector<TextMapping> textsShown_; // the mappings as the host last read the texts
    std::atomic<uint32_t> hostTakes_{0};  // process and flush calls, counted as they take edits
    CatchUp catchUp_;
    EditorWindow* busyWindow_ = nullptr; // the window inside its tick
    std::unique_ptr<EditorWindow> retiredWindow_;
    NoteQueue notes_;
};

} // namespace vel
