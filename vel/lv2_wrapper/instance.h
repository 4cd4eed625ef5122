// One CLAP plug-in as one LV2 instance: made by instantiate over the module's own CLAP factory,
// activated, run through the port runner, saved and restored through the state interface, and
// reached by its editor UI through instance-access (the LV2_Handle is this object).
//
// How the three common LV2 journeys travel through it:
//
// A host control change [audio-thread]. The host writes the control port and calls run; the
// port runner (port_runner.h) turns the changed value into a CLAP value event at frame 0.
//
// An editor gesture [main-thread]. The editor pushes begin, value and end into the plug-in's
// queue; the next run carries them out into the edit ring, and the UI's idle call writes each
// value to the host through its write function (touching the port around a gesture where the
// host offers touch), so the host's controls and automation follow.
//
// A state save or restore [main-thread]. The plug-in's own state text is stored under one key
// as a string; restore loads it back through clap.state. The control values the plug-in has not
// taken yet are part of the state: a save while inactive hands them over first, so the text
// holds them; one while active stores them beside the text.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/clap/host_face.h"
#include "vel/clap/host_tables.h"
#include "vel/lv2_wrapper/module.h"
#include "vel/lv2_wrapper/port_runner.h"

namespace vel::lv2 {

// What an instance tells the editor UI that is attached to it.
class UiLink {
public:
    // [main-thread] The plug-in asks for a new editor size in pixels; true when the host took it.
    virtual bool requestResize(uint32_t width, uint32_t height) = 0;

protected:
    ~UiLink() = default;
};

class Instance : private HostCallDefaults {
public:
    // [main-thread] Null when the plug-in cannot be made.
    static Instance* create(const PluginEntry& entry, double sampleRate, const LV2_Feature* const* features);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // [main-thread]
    void activate();
    void deactivate();
    // [audio-thread]
    void connect(uint32_t port, void* data) { runner_.connect(port, data); }
    void run(uint32_t frames);

    // [main-thread] The state interface.
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle, const LV2_Feature* const* features);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                             const LV2_Feature* const* features);

    // For the editor UI [main-thread].
    const PluginEntry& entry() const { return entry_; }
    const clap_plugin* plugin() const { return plugin_; }
    const clap_plugin_gui* gui() const { return gui_; }
    const clap_plugin_params* params() const { return params_; }
    const PortRunner& runner() const { return runner_; }
    bool active() const { return active_; }
    EditRing& edits() { return edits_; }
    // One editor at a time: the plug-in has one window.
    bool hasUi() const { return ui_ != nullptr; }
    void attachUi(UiLink* ui) { ui_ = ui; }
    void detachUi(UiLink* ui)
    {
        if (ui_ == ui)
            ui_ = nullptr;
    }
    // The plug-in's parameter values changed other than by its edits (a state, a preset, undo).
    bool takeValuesChanged() { return valuesChanged_.exchange(false); }
    // What the plug-in asked of the main thread: its callback, its timers.
    void serviceMainThread();
    void fireTimers();
    // [main-thread & !active] A value the host set while nothing runs.
    void setWhileInactive(clap_id id, double value) { runner_.flushWhileInactive(id, value); }

private:
    Instance(const PluginEntry& entry, double sampleRate);
    void fillHostRecord();
    LV2_URID map(const char* uri, const LV2_Feature* const* more) const;
    bool saveText(std::string& text) const;
    std::string controlKey(uint32_t index) const;
    bool loadText(const std::string& text);

    // What the plug-in asks of its host that the wrapper answers. LV2 has no restart: a latency
    // change waits for the host's next activation, which reads it. Nor a tail: a host runs the
    // plug-in for as long as it runs at all. A process or flush request needs nothing: the next
    // run hands the plug-in's edits over.
    friend struct vel::HostFace<Instance>;
    void hostRequestCallback();                                  // [thread-safe]
    void hostParamsRescan(clap_param_rescan_flags flags);        // [main-thread]
    bool hostGuiRequestResize(uint32_t width, uint32_t height);  // [thread-safe]
    bool hostRegisterTimer(uint32_t periodMs, clap_id* timerId); // [main-thread]
    bool hostUnregisterTimer(clap_id timerId);                   // [main-thread]

    const PluginEntry& entry_;
    double sampleRate_;
    uint32_t maxFrames_ = PortRunner::kDefaultMaxFrames;
    const LV2_URID_Map* map_ = nullptr;

    HostTables host_;

    const clap_plugin* plugin_ = nullptr;
    const clap_plugin_params* params_ = nullptr;
    const clap_plugin_state* state_ = nullptr;
    const clap_plugin_gui* gui_ = nullptr;
    const clap_plugin_timer_support* timerSupport_ = nullptr;
    bool active_ = false;

    EditRing edits_;
    PortRunner runner_{edits_};
    UiLink* ui_ = nullptr;
    std::atomic<bool> valuesChanged_{false};
    std::atomic<bool> callbackWanted_{false};

    struct Timer {
        clap_id id = CLAP_INVALID_ID;
        uint32_t periodMs = 0;
    };
    std::array<Timer, 16> timers_{};
    clap_id nextTimerId_ = 1;
};

} // namespace vel::lv2
