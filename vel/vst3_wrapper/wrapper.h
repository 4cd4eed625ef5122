// One CLAP plug-in as one VST3 object: IComponent, IAudioProcessor and IEditController in a
// single instance. The plug-in is one object with one parameter store, so a split into a
// processor and a controller talking through messages would only copy what is already shared;
// the common hosts all accept a component that is its own controller.
//
// How the three common VST3 journeys travel through it:
//
// A host automation point [audio-thread]. process() hands the ProcessData to the process
// adapter (process_adapter.h): the points of every IParamValueQueue become CLAP value events
// at their sample offsets, sorted by time, behind any value the host set on the controller
// since the last block; the host's ProcessContext becomes the CLAP transport; a block longer
// than the announced size goes on as several CLAP blocks, each with its events and an advanced
// song position. What the plug-in pushes to its output events goes into a ring for the main thread.
//
// An editor gesture [main-thread]. The plug-in's editor pushes begin, value and end and asks
// for a flush (host_face.cpp). While processing runs, the next process call carries them out;
// otherwise the wrapper's service timer (timers.cpp) flushes the plug-in on the main thread.
// Either way the main thread hands them to IComponentHandler as beginEdit, performEdit with
// the normalised value, and endEdit; the plug-in's rescans and restarts follow the same way,
// as restartComponent.
//
// A state load [main-thread]. setState reads the header line and the plug-in's state text
// (wrapper_state.cpp) and loads it through clap.state, putting the earlier state back when the
// plug-in refuses it; setComponentState with the same text changes nothing, since the
// component and the controller are one object.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/clap/guard.h"
#include "vel/clap/host_face.h"
#include "vel/clap/host_tables.h"
#include "vel/platform/main_thread_timer.h"
#include "vel/vst3/vst3.h"
#include "vel/vst3_wrapper/host_values.h"
#include "vel/vst3_wrapper/output_queue.h"
#include "vel/vst3_wrapper/param_table.h"
#include "vel/vst3_wrapper/process_adapter.h"
#include "vel/vst3_wrapper/view_owner.h"

namespace vel::vst3 {

class PlugView;

// The two IBStream users with the same method names get a side each, so that the component's
// state and the controller's state stay apart.
class ComponentSide : public IComponent {
public:
    tresult VST3_API setState(IBStream* state) final
    {
        return guarded<tresult>(kInternalError, [&] { return setComponentSideState(state); });
    }
    tresult VST3_API getState(IBStream* state) final
    {
        return guarded<tresult>(kInternalError, [&] { return getComponentSideState(state); });
    }

protected:
    virtual tresult setComponentSideState(IBStream* state) = 0;
    virtual tresult getComponentSideState(IBStream* state) = 0;
};

class ControllerSide : public IEditController {
public:
    tresult VST3_API setState(IBStream* state) final
    {
        return guarded<tresult>(kInternalError, [&] { return setControllerSideState(state); });
    }
    tresult VST3_API getState(IBStream* state) final
    {
        return guarded<tresult>(kInternalError, [&] { return getControllerSideState(state); });
    }

protected:
    virtual tresult setControllerSideState(IBStream* state) = 0;
    virtual tresult getControllerSideState(IBStream* state) = 0;
};

class Wrapper final : public ComponentSide,
                      public IAudioProcessor,
                      public ControllerSide,
                      public IEditController2,
                      public IProcessContextRequirements,
                      private ViewOwner,
                      private HostCallDefaults {
public:
    // `factoryContext` is what the host gave the factory (IPluginFactory3::setHostContext), or null.
    Wrapper(const clap_plugin_factory* factory, const clap_plugin_descriptor* descriptor, FUnknown* factoryContext);

    // FUnknown [thread-safe]
    tresult VST3_API queryInterface(const TUID iid, void** obj) override;
    uint32 VST3_API addRef() override;
    uint32 VST3_API release() override;

    // IPluginBase [main-thread]
    tresult VST3_API initialize(FUnknown* context) override;
    tresult VST3_API terminate() override;

    // IComponent [main-thread]
    tresult VST3_API getControllerClassId(TUID classId) override;
    tresult VST3_API setIoMode(IoMode mode) override;
    int32 VST3_API getBusCount(MediaType type, BusDirection dir) override;
    tresult VST3_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult VST3_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult VST3_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult VST3_API setActive(TBool state) override;

    // IAudioProcessor: process [audio-thread], setProcessing [audio-thread] or [main-thread],
    // the rest [main-thread]
    tresult VST3_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                        int32 numOuts) override;
    tresult VST3_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult VST3_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 VST3_API getLatencySamples() override;
    tresult VST3_API setupProcessing(ProcessSetup& setup) override;
    tresult VST3_API setProcessing(TBool state) override;
    tresult VST3_API process(ProcessData& data) override;
    uint32 VST3_API getTailSamples() override;

    // IEditController [main-thread]
    tresult VST3_API setComponentState(IBStream* state) override;
    int32 VST3_API getParameterCount() override;
    tresult VST3_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult VST3_API getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
    tresult VST3_API getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
    ParamValue VST3_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue VST3_API plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue VST3_API getParamNormalized(ParamID id) override;
    tresult VST3_API setParamNormalized(ParamID id, ParamValue value) override;
    tresult VST3_API setComponentHandler(IComponentHandler* handler) override;
    IPlugView* VST3_API createView(FIDString name) override;

    // IEditController2 [main-thread]
    tresult VST3_API setKnobMode(KnobMode mode) override;
    tresult VST3_API openHelp(TBool onlyCheck) override;
    tresult VST3_API openAboutBox(TBool onlyCheck) override;

    // IProcessContextRequirements [main-thread]
    uint32 VST3_API getProcessContextRequirements() override;

    // ViewOwner, for the view [main-thread].
    const clap_plugin* clapPlugin() const override { return plugin_; }
    const clap_plugin_gui* gui() const override { return gui_; }
    void retainForView() override { addRef(); }
    void releaseForView() override { release(); }
    void viewCreated(PlugView* view) override;
    void viewAttached(PlugView* view) override;
    void viewRemoved(PlugView* view) override;
    void viewClosed(PlugView* view) override;
    void setFrameRunLoop(IRunLoop* runLoop) override;

    // [main-thread] Hands what waits for the main thread to the host: parameter edits from the
    // plug-in, a requested restart, a requested main-thread callback.
    void serviceMainThread();

private:
    ~Wrapper();
    Wrapper(const Wrapper&) = delete;
    Wrapper& operator=(const Wrapper&) = delete;

    tresult setComponentSideState(IBStream* state) override;
    tresult getComponentSideState(IBStream* state) override;
    tresult setControllerSideState(IBStream* state) override;
    tresult getControllerSideState(IBStream* state) override;

    bool initialized() const { return plugin_ != nullptr; }
    void readParams();
    bool mayRebuildParams() const;
    int32 rebuildParams();
    void readPorts();
    bool loadStateText(const std::string& text);
    tresult loadComponentState(IBStream* stream, bool skipWhenCurrent);
    bool saveStateText(std::string& text) const;
    bool activateClap();
    void deactivateClap();
    // [main-thread] The waiting host values to the plug-in and its edits out, now, unless blocks
    // hold the turn (then the next block does it); true when it flushed.
    bool flushOnMainThread();
    void deliverEdits();
    void restart(int32 flags);

    // The clap_host and its extensions, answered for the plug-in.
    void fillHostRecord();
    // What the plug-in asks of its host that the wrapper answers. A latency change needs no call:
    // setActive reads the latency and compares it with what the host was told.
    friend struct vel::HostFace<Wrapper>;
    void hostRequestRestart();                                   // [thread-safe]
    void hostRequestCallback();                                  // [thread-safe]
    void hostParamsRescan(clap_param_rescan_flags flags);        // [main-thread]
    void hostParamsRequestFlush();                               // [thread-safe]
    void hostTailChanged();                                      // [audio-thread]
    bool hostGuiRequestResize(uint32_t width, uint32_t height);  // [thread-safe]
    bool hostRegisterTimer(uint32_t periodMs, clap_id* timerId); // [main-thread]
    bool hostUnregisterTimer(clap_id timerId);                   // [main-thread]

    // One timer the plug-in registered, or the wrapper's own service timer (id kServiceTimer).
    class Timer final : public ITimerHandler {
    public:
        tresult VST3_API queryInterface(const TUID iid, void** obj) override;
        uint32 VST3_API addRef() override { return 1; } // lives inside its wrapper
        uint32 VST3_API release() override { return 1; }
        void VST3_API onTimer() override;
        static void fire(void* context) { static_cast<Timer*>(context)->onTimer(); }

        Wrapper* owner = nullptr;
        clap_id id = CLAP_INVALID_ID;
        uint32_t periodMs = 0;
        bool used = false;
        IRunLoop* loop = nullptr; // the loop it is registered with, if any
        platform::MainThreadTimer systemTimer;
    };
    static constexpr clap_id kServiceTimer = 0xFFFFFFFEu;
    static constexpr uint32_t kServicePeriodMs = 16;     // with an editor open: its edits
    static constexpr uint32_t kIdleServicePeriodMs = 50; // without: rescans, restarts, flushes
    void startTimer(Timer& timer, IRunLoop* loop);
    void stopTimer(Timer& timer);
    void stopTimers();
    void startTimers();
    void updateServiceTimer();
    // The plug-in's timers run in the frame's loop while a view has one, else in the context's.
    IRunLoop* timerLoop() const { return frameLoop_ ? frameLoop_ : contextLoop_; }
    void onTimer(clap_id id);

    std::atomic<uint32> refs_{1};
    const clap_plugin_factory* factory_;
    const clap_plugin_descriptor* descriptor_;
    HostTables host_;

    const clap_plugin* plugin_ = nullptr;
    const clap_plugin_params* params_ = nullptr;
    const clap_plugin_state* state_ = nullptr;
    const clap_plugin_audio_ports* ports_ = nullptr;
    const clap_plugin_latency* latency_ = nullptr;
    const clap_plugin_tail* tail_ = nullptr;
    const clap_plugin_gui* gui_ = nullptr;
    const clap_plugin_timer_support* timerSupport_ = nullptr;

    FUnknown* hostContext_ = nullptr;
    FUnknown* factoryContext_ = nullptr;
    IComponentHandler* handler_ = nullptr;
    IRunLoop* contextLoop_ = nullptr; // offered with the host's context, for work without a view
    IRunLoop* frameLoop_ = nullptr;
    PlugView* view_ = nullptr;
    bool attachedView_ = false;

    ParamTable paramTable_;
    HostValues hostValues_;

    struct Port {
        uint32_t channels = 0;
        bool main = false;
        std::string name;
    };
    std::vector<Port> inputs_, outputs_;

    // Processing set-up and state.
    double sampleRate_ = 44100.0;
    uint32_t maxFrames_ = 0; // 0 until setupProcessing
    bool active_ = false;
    std::atomic<bool> processing_{false};
    // Who may call the plug-in's processing side (process, or flush while it is active): the
    // audio thread's blocks from the first block after processing started until it stops, and
    // before that the main thread for the moment of a flush. Neither waits for the other: a
    // block that finds the main thread flushing passes without the plug-in.
    enum Turn : int { kNobody, kBlocks, kMainThread };
    std::atomic<int> turn_{kNobody};
    void releaseBlocksTurn()
    {
        int blocks = kBlocks;
        turn_.compare_exchange_strong(blocks, kNobody, std::memory_order_acq_rel);
    }
    uint32 reportedLatency_ = 0;
    bool loadingState_ = false;
    uint32_t infoRescanWanted_ = 0; // CLAP rescan flags that wait for processing to stop

    // The plug-in's edits on their way to the host, and the blocks that carry the host's.
    OutputQueue edits_;
    ProcessAdapter adapter_{paramTable_, hostValues_, edits_};

    // Requests from any thread, served on the main thread.
    std::atomic<bool> flushWanted_{false};
    std::atomic<bool> restartWanted_{false};
    std::atomic<bool> tailChanged_{false};
    std::atomic<bool> callbackWanted_{false};

    std::array<Timer, 16> timers_{};
    Timer serviceTimer_{};
    clap_id nextTimerId_ = 1;
};

} // namespace vel::vst3
