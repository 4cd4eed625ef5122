#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vel/core/edit_generations.h"
#include "vel/core/edit_queue.h"
#include "vel/core/params.h"
#include "vel/shell/editor_settings.h"
#include "vel/shell/open_gestures.h"
#include "vel/shell/session_hooks.h"
#include "vel/state/history.h"
#include "vel/state/preset_store.h"
#include "vel/state/snapshot.h"

// The session a musician edits, all [main-thread] but what is tagged otherwise:
//
// An editor edit. A widget calls beginEdit: the history opens a change with a snapshot of the
// setting, and a gesture opens. Each step of the gesture calls
// performEdit, which clamps the value into the parameter store, where the audio thread sees it
// at once, and queues a value event, preceded by the gesture-begin event at the first value that
// changes the store; endEdit queues the gesture end when the begin went out, and closes the
// change, recording one undo step when the setting differs. A press that changes nothing sends
// nothing. Every push tells the observer, which asks the host to flush; the next process call (or the params flush
// callback) hands the queued events to the host's output queue so that it learns of the change and records automation.
//
// A state load. loadState reads the text: the state reader sets every parameter it names (the
// rest keep their values), the editor settings are applied (the open window learns of a new
// zoom or size through the observer), the effect loads its own extras and text items, the
// history and A/B slot start anew, and the host is told to read every value again. A text with
// the wrong header changes nothing and loadState returns false.
//
// It knows no CLAP type: the plug-in's CLAP face and host notices sit around it.
namespace vel {

class Session {
public:
    // pluginId and vendor name the preset folder.
    Session(std::span<const ParamDef> defs, std::string_view pluginId, std::string_view vendor, SessionHooks& effect,
            SessionObserver& observer);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- values and editor edits ---
    Params& params() { return params_; }
    const Params& params() const { return params_; }
    EditQueue& editQueue() { return editQueue_; }
    // [active ? audio-thread : main-thread] The next queued edit the host is to hear: edits a
    // later setting replaced are passed over. False when none waits.
    bool takeEdit(EditEvent& edit);
    void beginEdit(uint32_t id);
    void performEdit(uint32_t id, double x);
    void endEdit(uint32_t id);
    bool editFromText(uint32_t id, std::string_view text);
    std::string valueText(const ParamDef& def, double x) const;
    double displayValue(uint32_t id) const;
    // A typed text as the stored value it stands for, through the display definition.
    std::optional<double> storedFromText(const ParamDef& def, std::string_view text) const;

    // --- the state text and the editor settings ---
    std::string saveState();
    bool loadState(std::string_view text); // false, with nothing changed, for a wrong header
    void applyExtras(const std::vector<StateExtra>& extras, const std::vector<TextItem>& items);
    EditorSettings& editorSettings() { return editor_; }
    const EditorSettings& editorSettings() const { return editor_; }
    // The zoom, clamped; with the editor open only when the host takes the new size: false
    // (and nothing changed) when it refuses, or for a NaN.
    bool setZoom(double z);
    // The editor's logical size: the saved one when there is one, else the effect's editorSize.
    std::pair<float, float> editorLogicalSize() const;

    // --- snapshots, undo and redo, the A/B slots, dice and mutate ---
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
    const History& history() const { return history_; }
    // The byte budget of both slots' histories (256 MiB each unless set).
    void setHistoryBudget(uint64_t bytes) { history_.budget = ab_.otherHistory.budget = bytes; }
    const std::optional<Snapshot>& pending() const { return pending_; } // the open change's start
    uint32_t changeDepth() const { return changeDepth_; }
    bool onB() const { return ab_.onB; }
    const std::optional<Snapshot>& other() const { return ab_.other; }
    const History& otherHistory() const { return ab_.otherHistory; }

    // --- presets: the effect's factory table first, then the user's files ---
    std::string presetText();
    bool loadPreset(std::string_view name);
    bool savePreset(std::string_view name);
    std::vector<std::string> presetNames() const;
    std::vector<PresetEntry> browserEntries() const;
    PresetStore& presets() { return presets_; }
    const PresetStore& presets() const { return presets_; }
    const std::string& currentPreset() const { return currentPreset_; }
    void setCurrentPreset(std::string name) { currentPreset_ = std::move(name); }

private:
    // The other A/B slot: which one is in use, the setting and history of the one that is not.
    struct AbSlot {
        bool onB = false;
        std::optional<Snapshot> other;
        History otherHistory;
    };
    void pushEdit(EditEvent event);
    // After a state, preset or history step set the values: the edits still queued for a
    // parameter are dropped and its value queued as an edit of its own, so that the host hears
    // the setting's value last.
    void replaceQueuedEdits();
    // Undo or redo: the newest step of `from` becomes the setting, the current one goes to `to`.
    template <typename From, typename To> void step(From& from, To& to);

    SessionHooks& effect_;
    SessionObserver& observer_;
    Params params_;
    EditQueue editQueue_;
    shell::OpenGestures gestures_; // after params_: sized by its count
    EditGenerations editGenerations_;
    EditorSettings editor_;
    PresetStore presets_;
    std::string currentPreset_;
    History history_;
    std::optional<Snapshot> pending_;
    uint32_t changeDepth_ = 0;
    AbSlot ab_;
};

} // namespace vel
