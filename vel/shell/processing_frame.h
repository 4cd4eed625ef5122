#pragma once
#include <cstdint>

#include "vel/clap/clap.h"
#include "vel/shell/param_events.h"
#include "vel/shell/product.h"
#include "vel/shell/stretch.h"

namespace vel {

class Plugin;
class Session;
class HostNotices;

// The processing frame: each audio block cut into stretches at the events that change what the
// effect sees, with host values applied at their frames, the notes of the block and the
// transport at each stretch, and the latency the host was told of.
//
// A host automation event [audio-thread]. process cuts the block into stretches at every event
// that may change what the effect sees; a CLAP_EVENT_PARAM_VALUE is applied to the store at its
// own frame, before the stretch that begins there, so the effect's process reads the new value
// from that frame on. An effect may take values within a stretch instead
// (takeValueWithinStretch), where a value only moves what it glides towards; a value that
// changes nothing ends no stretch. Values at or past the block's end apply before process
// returns. Outside process, the params flush callback applies the values in the same way.
class ProcessingFrame {
public:
    ProcessingFrame(Plugin& effect, Session& session, HostNotices& notices, const clap_host* host);
    ProcessingFrame(const ProcessingFrame&) = delete;
    ProcessingFrame& operator=(const ProcessingFrame&) = delete;

    // [main-thread & !active] activate: false for a rate that is no rate; otherwise the rate,
    // the effect prepared, and the host told of a latency that differs from the one it knows.
    bool activate(double sampleRate);
    // [audio-thread & active] reset: the effect starts afresh at the next process call.
    void requestFreshStart() { startPending_ = true; }
    // [main-thread] The latency the host was last told of.
    uint32_t reportedLatency() const { return latency_.reported; }
    // [thread-safe] The rate of the last activation.
    double sampleRate() const { return sampleRate_; }
    // [audio-thread & active] One block: stretches between events, then the effect.
    clap_process_status process(const clap_process* process);

private:
    // The main ports' buffers as the effect sees them; stereo false: the effect is not called.
    struct Ports {
        bool stereo = false;
        const float* inL = nullptr;
        const float* inR = nullptr;
        float* outL = nullptr;
        float* outR = nullptr;
        const float* sideL = nullptr;
        const float* sideR = nullptr;
    };
    // The transport in force, from the frame it came at.
    struct Transport : TransportState {
        uint32_t time = 0;
    };
    // Where the walk through the block's input events stands.
    struct EventCursor {
        const clap_input_events* in = nullptr;
        uint32_t count = 0;
        uint32_t next = 0;
        // The event that ended the last stretch, fetched once: the next stretch starts with it,
        // with its value read when it is a value event.
        const clap_event_header* ahead = nullptr;
        shell::ParamValue aheadValue;
    };
    // The notes of the block being processed, in time order.
    struct NoteQueue {
        static constexpr uint32_t kCapacity = 1024;
        NoteEvent events[kCapacity];
        uint32_t count = 0;
        uint32_t read = 0;
    };
    // The latency the host knows of, and whether it was asked to restart since activation.
    struct LatencyBookkeeping {
        uint32_t reported = 0;
        bool restartRequested = false;
    };

    Ports portsOf(const clap_process* process) const;
    void collectNotes(const clap_process* process, uint32_t frames);
    // Takes the events up to the next one that ends a stretch; the stretch's end.
    uint32_t gatherStretch(EventCursor& events, Transport& transport, uint32_t pos, uint32_t frames, bool stereo);
    void runStretch(const Ports& ports, const Transport& transport, uint32_t pos, uint32_t end);
    void store(const shell::ParamValue& value); // and tells of a stepped change
    // After the block: a changed tail to the host, and a restart for a changed latency.
    void tellChanges();

    Plugin& effect_;
    Session& session_;
    HostNotices& notices_;
    const clap_host* host_;
    double sampleRate_ = 48000.0;
    LatencyBookkeeping latency_;
    uint32_t tailReported_ = 0; // the tail as the host last read it, or was told it changed
    bool startPending_ = false; // resetAudio is due at the next process call
    NoteQueue notes_;
};

} // namespace vel
