// The process adapter: a host's ProcessData as CLAP process calls. The points of every
// IParamValueQueue become CLAP value events at their sample offsets, sorted by time, behind any
// value the host set on the controller since the last block; the host's ProcessContext becomes
// the CLAP transport; a block longer than the announced size goes on as several CLAP blocks
// (process calls), each with its events and an advanced song position; channels the plug-in left silent are flagged so. What
// the plug-in pushes to its output events goes into the edit ring for the main thread.
//
// It knows the plug-in only as a clap_plugin, its parameters only through the table, and the
// host only through the ProcessData it is given, so a test drives it with neither.
#pragma once

#include <cstdint>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/clap/event_lists.h"
#include "vel/clap/ext/params.h"
#include "vel/vst3/vst3.h"
#include "vel/vst3_wrapper/host_values.h"
#include "vel/vst3_wrapper/output_queue.h"
#include "vel/vst3_wrapper/param_table.h"

namespace vel::vst3 {

class ProcessAdapter {
public:
    static constexpr uint32_t kMaxInputEvents = 4096; // a block's events; later points are dropped
    static constexpr int32 kMaxChannels = 32;

    // The adapter reads the table, takes the waiting values and fills the ring; all three
    // outlive it.
    ProcessAdapter(const ParamTable& params, HostValues& hostValues, OutputQueue& edits);
    ProcessAdapter(const ProcessAdapter&) = delete;
    ProcessAdapter& operator=(const ProcessAdapter&) = delete;

    // [main-thread] The plug-in it drives (null: none), and its main buses: the input's
    // channels (0: no input bus) and whether it has an output bus.
    void attach(const clap_plugin* plugin, const clap_plugin_params* params);
    void setBuses(uint32_t inputChannels, bool hasOutput);

    // [main-thread] With each activation: the rate, and the longest CLAP block the plug-in is given.
    void activate(double sampleRate, uint32_t maxFrames);

    // [audio-thread] One host block, on an active plug-in with 32-bit samples.
    tresult process(ProcessData& data);
    // [audio-thread] A block the plug-in cannot take now, as the main thread is flushing it:
    // the outputs are silent, and the last of the block's points for each parameter waits for
    // the next block as a value the host set.
    tresult passOver(ProcessData& data);
    // [audio-thread], or [main-thread] once processing stopped. Ends the plug-in's processing
    // if a block began it.
    void stopProcessing();

    // [main-thread] While nothing processes: the waiting host values to the plug-in, its edits
    // to the ring.
    void flush();

private:
    uint32_t collectParamChanges(IParameterChanges* changes, int32 frames);
    void takeHostValues();
    void fillTransport(const ProcessContext* context);
    tresult processAudio(ProcessData& data);
    const clap_input_events* events() const { return inputList_.list(); }

    // The input events of the CLAP block being processed (or of a flush), sorted by time.
    struct BlockEvents {
        const ProcessAdapter& adapter;
        uint32_t size() const { return adapter.inputCount_ - adapter.inputFirst_; }
        const clap_event_header* at(uint32_t index) const
        {
            return &adapter.inputEvents_[adapter.inputFirst_ + index].header;
        }
    };
    // What the plug-in pushes: its edits, into the ring the main thread hands to the host.
    struct EditSink {
        OutputQueue& edits;
        bool operator()(const clap_event_header& event) const;
    };

    const ParamTable& table_;
    HostValues& hostValues_;
    const clap_plugin* plugin_ = nullptr;
    const clap_plugin_params* pluginParams_ = nullptr;
    uint32_t inputChannels_ = 0;
    bool hasOutput_ = false;

    double sampleRate_ = 44100.0;
    std::vector<float> silence_; // zeros for one CLAP block: its longest, and the input of a missing bus
    int64_t steadyTime_ = 0;
    bool clapProcessing_ = false; // start_processing called, stop_processing not yet

    std::vector<clap_event_param_value> inputEvents_; // kMaxInputEvents, allocated up front
    uint32_t inputCount_ = 0;
    uint32_t inputFirst_ = 0; // the slice the current CLAP block sees
    BlockEvents blockEvents_{*this};
    InputList<BlockEvents> inputList_{blockEvents_};
    OutputList<EditSink> outputList_;
    clap_event_transport transport_{};
    bool hasTransport_ = false;
};

} // namespace vel::vst3
