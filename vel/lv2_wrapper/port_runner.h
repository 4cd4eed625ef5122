// Ports as CLAP process calls. The host writes its control values into the control ports and
// calls run; every value that changed since the last run becomes a CLAP value event at the
// run's first frame, unless it is the host's echo of a value the plug-in sent it (an edit in
// the editor), however late the echo comes: the plug-in has that value or a newer one already.
// The values present at the first run after activate are handed over before
// the first process call (a flush), so the sound starts at them instead of gliding from the
// defaults. A run of any length is cut into pieces no longer than the block announced at
// activate; a 0-frame run or one without output buffers only hands the values over. A NaN in
// a control keeps the value in force, a value past the range is clamped, an unconnected port
// is passed over (a missing input is silence). The four meter outputs read the peaks of the
// run's input and output in dB.
//
// It knows the plug-in only as a clap_plugin and its parameters only as their CLAP
// information, so a test drives it with no LV2 host.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/clap/event_lists.h"
#include "vel/core/edit_queue.h"
#include "vel/lv2_wrapper/pending_echoes.h"
#include "vel/lv2_wrapper/port_layout.h"

namespace vel::lv2 {

// What the plug-in tells its host about parameters, from the audio thread (or a flush while
// nothing runs) to the UI.
using EditRing = SpscRing<EditEvent, 1024>;

class PortRunner {
public:
    static constexpr uint32_t kDefaultMaxFrames = 4096; // when the host announces no block size

    explicit PortRunner(EditRing& edits);
    PortRunner(const PortRunner&) = delete;
    PortRunner& operator=(const PortRunner&) = delete;

    // [main-thread] The plug-in it drives and its parameters in port order.
    void attach(const clap_plugin* plugin, const clap_plugin_params* params, std::vector<clap_param_info> infos);
    const PortLayout& layout() const { return layout_; }
    const std::vector<clap_param_info>& params() const { return infos_; }

    // [audio-thread], or [main-thread] never during a run. A port's buffer; ports past the
    // layout are ignored.
    void connect(uint32_t port, void* data);

    // [main-thread] After the plug-in's own activate: the rate and the longest piece it is given.
    void activate(double sampleRate, uint32_t maxFrames);
    // [main-thread & active] Never during a run. Before the plug-in's own deactivate.
    void deactivate();

    // [audio-thread] One run of the host.
    void run(uint32_t frames);

    // [main-thread & !active] Values the host set while nothing runs, to the plug-in at once.
    void flushWhileInactive(clap_id id, double value);
    // [main-thread & !active] The controls' values that changed since the plug-in last took
    // them or was given a state, to the plug-in at once, so a state saved now holds them.
    void flushChangedControlsWhileInactive();
    // [main-thread] Never during a run. A state was just loaded: the controls' present values
    // count as taken, so only a value the host sets after it changes what the state gave.
    void takeControlsAsHeld();

    // A control value the host set that no run has taken yet: parameter index and value.
    struct Pending {
        uint32_t index;
        double value;
    };
    // [thread-safe] Those values now (a state save may come during a run).
    std::vector<Pending> pendingControls() const;
    // [main-thread & active] Never during a run. A value a state brought along, to the plug-in
    // at the next run's first frame unless the host moves that control before it.
    void giveAtNextRun(uint32_t index, double value);

    // The meter readings of the last run, in dB, in meter port order.
    float meterReading(uint32_t meter) const { return readings_[meter]; }

private:
    struct Events {
        const PortRunner& runner;
        uint32_t size() const { return runner.eventCount_; }
        const clap_event_header* at(uint32_t index) const { return &runner.events_[index].header; }
    };
    struct EditSink {
        PortRunner& runner;
        bool operator()(const clap_event_header& event) const;
    };
    void gatherChangedControls();
    void eventsHandedOver();
    void handValuesOver();
    int indexOf(clap_id id) const;

    EditRing& edits_;
    const clap_plugin* plugin_ = nullptr;
    const clap_plugin_params* pluginParams_ = nullptr;
    std::vector<clap_param_info> infos_;
    PortLayout layout_;

    float* audio_[4] = {}; // in left, in right, out left, out right
    // One a parameter; null: not connected. Atomic because a state save may read them while the
    // host connects ports.
    std::vector<std::atomic<const float*>> controls_;
    float* meters_[PortLayout::kMeterCount] = {};
    // Each control as the last run read it, clamped; NaN: unread. Atomic because a state save
    // may read them during a run.
    std::vector<std::atomic<float>> portValues_;
    std::vector<PendingEchoes> pendingEchoes_; // the plug-in's own values the host has not echoed yet
    std::vector<uint8_t> hostMoved_;           // the host's change goes with the events at hand
    std::vector<double> given_;                // what giveAtNextRun brought; NaN: nothing

    double sampleRate_ = 48000.0;
    uint32_t maxFrames_ = kDefaultMaxFrames;
    std::vector<float> silence_; // the input of an unconnected input port
    bool fresh_ = true;          // no process call since activate
    bool clapProcessing_ = false;
    int64_t steadyTime_ = 0;
    float readings_[PortLayout::kMeterCount] = {kMeterFloorDb, kMeterFloorDb, kMeterFloorDb, kMeterFloorDb};

    std::vector<clap_event_param_value> events_; // one slot a parameter, allocated by attach
    uint32_t eventCount_ = 0;
    Events eventSource_{*this};
    InputList<Events> inputList_{eventSource_};
    OutputList<EditSink> outputList_{EditSink{*this}};
};

} // namespace vel::lv2
