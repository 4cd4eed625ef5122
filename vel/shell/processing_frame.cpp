// The processing frame: each audio block cut into stretches at the events that change what the
// effect sees, with parameter values applied at their frames.
#include "vel/shell/processing_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vel/core/float_mode.h"
#include "vel/shell/host_extension.h"
#include "vel/shell/host_notices.h"
#include "vel/shell/plugin.h"
#include "vel/shell/session.h"

namespace vel {
namespace {

// The transport an event carries, over the defaults.
void readTransport(TransportState& t, const clap_event_transport& event)
{
    t = TransportState{};
    if ((event.flags & CLAP_TRANSPORT_HAS_TEMPO) && event.tempo > 0.0)
        t.tempo = event.tempo;
    if (event.flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) {
        t.playing = (event.flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
        t.beat = double(event.song_pos_beats) / double(CLAP_BEATTIME_FACTOR);
        t.barStart = double(event.bar_start) / double(CLAP_BEATTIME_FACTOR);
    }
    if ((event.flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) && event.tsig_denom > 0) {
        t.timeSigNum = event.tsig_num;
        t.timeSigDen = event.tsig_denom;
    }
}

// Events that end a stretch when they lie ahead: everything that may change what the effect sees.
bool endsStretch(const clap_event_header& header)
{
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID || header.type > CLAP_EVENT_MIDI2)
        return true;
    switch (header.type) {
    case CLAP_EVENT_PARAM_VALUE:
    case CLAP_EVENT_PARAM_MOD:
    case CLAP_EVENT_PARAM_GESTURE_BEGIN:
    case CLAP_EVENT_PARAM_GESTURE_END:
    case CLAP_EVENT_TRANSPORT:
        return true;
    default:
        return false;
    }
}

bool hasStereoPort(const clap_audio_buffer* buffers, uint32_t count)
{
    return count > 0 && buffers && buffers[0].channel_count == 2 && buffers[0].data32 && buffers[0].data32[0] &&
           buffers[0].data32[1];
}

// Audio the effect does not see passes through untouched, port by port and channel by channel.
void passThrough(const clap_process* process)
{
    for (uint32_t i = 0; i < process->audio_outputs_count; ++i) {
        const clap_audio_buffer& out = process->audio_outputs[i];
        if (!out.data32)
            continue;
        for (uint32_t j = 0; j < out.channel_count; ++j) {
            float* dest = out.data32[j];
            if (!dest)
                continue;
            const float* source = nullptr;
            if (i < process->audio_inputs_count && process->audio_inputs[i].data32 &&
                j < process->audio_inputs[i].channel_count)
                source = process->audio_inputs[i].data32[j];
            if (source == dest)
                continue;
            if (source)
                std::memcpy(dest, source, sizeof(float) * process->frames_count);
            else
                std::memset(dest, 0, sizeof(float) * process->frames_count);
        }
    }
}

} // namespace

ProcessingFrame::ProcessingFrame(Plugin& effect, Session& session, HostNotices& notices, const clap_host* host)
    : effect_(effect), session_(session), notices_(notices), host_(host)
{}

bool ProcessingFrame::activate(double sampleRate)
{
    // No rate, a negative one or NaN would turn every sample the effect makes into NaN.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return false;
    sampleRate_ = sampleRate;
    latency_.restartRequested = false;
    startPending_ = true;
    effect_.prepareAudio(sampleRate);
    tailReported_ = effect_.tail(); // the host reads it after activating
    // Only news is told: some hosts restart the plug-in on every notice, and a notice sent at
    // each activation would then never end. The host reads the latency after activating anyway.
    // The new value is taken before the notice, so an activation inside it tells nothing again.
    if (uint32_t now = effect_.latency(); now != latency_.reported) {
        latency_.reported = now;
        if (auto* hostLatency = hostExtension<clap_host_latency>(host_, CLAP_EXT_LATENCY);
            hostLatency && hostLatency->changed)
            hostLatency->changed(host_);
    }
    return true;
}

void ProcessingFrame::collectNotes(const clap_process* process, uint32_t frames)
{
    const clap_input_events* in = process->in_events;
    if (!in || !in->size || !in->get)
        return;
    uint32_t count = in->size(in);
    for (uint32_t i = 0; i < count; ++i) {
        const clap_event_header* header = in->get(in, i);
        if (!header || header->space_id != CLAP_CORE_EVENT_SPACE_ID)
            continue;
        NoteEvent note;
        if (header->type == CLAP_EVENT_NOTE_ON || header->type == CLAP_EVENT_NOTE_OFF) {
            auto* event = shell::fullRecord<clap_event_note>(*header);
            if (!event || event->port_index > 0)
                continue;
            note.on = header->type == CLAP_EVENT_NOTE_ON;
            note.key = event->key;
            note.channel = event->channel;
            note.noteId = event->note_id;
            note.velocity = static_cast<float>(std::clamp(event->velocity, 0.0, 1.0));
        } else if (header->type == CLAP_EVENT_MIDI) {
            auto* event = shell::fullRecord<clap_event_midi>(*header);
            if (!event)
                continue;
            uint8_t status = event->data[0] & 0xF0;
            if (event->port_index != 0 || (status != 0x80 && status != 0x90))
                continue;
            uint8_t velocity = event->data[2] & 0x7F;
            note.key = event->data[1] & 0x7F;
            note.channel = event->data[0] & 0x0F;
            note.velocity = float(velocity) / 127.0f;
            note.on = status == 0x90 && velocity != 0;
            note.noteId = -1;
        } else {
            continue;
        }
        note.time = frames == 0 ? 0 : std::min(header->time, frames - 1);
        if (notes_.count == NoteQueue::kCapacity)
            continue;
        // Later notes move up; notes of equal time keep their arrival order.
        uint32_t at = notes_.count;
        while (at > 0 && notes_.events[at - 1].time > note.time) {
            notes_.events[at] = notes_.events[at - 1];
            --at;
        }
        notes_.events[at] = note;
        ++notes_.count;
    }
}

ProcessingFrame::Ports ProcessingFrame::portsOf(const clap_process* call) const
{
    Ports ports;
    const bool instrument = effect_.kind() == PluginKind::Instrument;
    ports.stereo = hasStereoPort(call->audio_outputs, call->audio_outputs_count) &&
                   (instrument || hasStereoPort(call->audio_inputs, call->audio_inputs_count));
    if (!ports.stereo)
        return ports;
    ports.outL = call->audio_outputs[0].data32[0];
    ports.outR = call->audio_outputs[0].data32[1];
    if (instrument) {
        std::memset(ports.outL, 0, sizeof(float) * call->frames_count);
        std::memset(ports.outR, 0, sizeof(float) * call->frames_count);
        ports.inL = ports.outL;
        ports.inR = ports.outR;
        return ports;
    }
    ports.inL = call->audio_inputs[0].data32[0];
    ports.inR = call->audio_inputs[0].data32[1];
    if (effect_.hasSidechain() && call->audio_inputs_count >= 2) {
        const clap_audio_buffer& side = call->audio_inputs[1];
        if (side.channel_count >= 1 && side.data32 && side.data32[0]) {
            ports.sideL = side.data32[0];
            ports.sideR = side.channel_count > 1 && side.data32[1] ? side.data32[1] : side.data32[0];
        }
    }
    return ports;
}

void ProcessingFrame::store(const shell::ParamValue& value)
{
    if (shell::storeParamValue(session_.params(), value))
        notices_.textsMayHaveChanged();
}

uint32_t ProcessingFrame::gatherStretch(EventCursor& events, Transport& transport, uint32_t pos, uint32_t frames,
                                        bool stereo)
{
    Params& params = session_.params();
    for (; events.next < events.count; ++events.next) {
        const clap_event_header* header = events.ahead ? events.ahead : events.in->get(events.in, events.next);
        if (events.ahead) {
            events.ahead = nullptr;
            if (events.aheadValue.index >= 0) {
                store(events.aheadValue);
                continue;
            }
        }
        if (!header)
            continue;
        if (header->time > pos && endsStretch(*header)) {
            // A value that changes nothing, or one the effect takes where it lies, lets the
            // stretch go on.
            const shell::ParamValue value = shell::readParamValue(params, *header);
            if (value.index >= 0 && header->time < frames) {
                if (!shell::changesStore(params, value))
                    continue;
                if (stereo && effect_.takeValueWithinStretch(ParamIndex(value.index), header->time - pos)) {
                    store(value);
                    continue;
                }
            }
            events.ahead = header;
            events.aheadValue = value;
            return std::min(frames, header->time);
        }
        if (header->space_id != CLAP_CORE_EVENT_SPACE_ID)
            continue;
        if (header->type == CLAP_EVENT_TRANSPORT) {
            if (auto* event = shell::fullRecord<clap_event_transport>(*header)) {
                readTransport(transport, *event);
                transport.time = header->time;
            }
        } else if (shell::applyParamValue(params, *header)) {
            notices_.textsMayHaveChanged();
        }
    }
    return frames;
}

void ProcessingFrame::runStretch(const Ports& ports, const Transport& transport, uint32_t pos, uint32_t end)
{
    Stretch stretch;
    static_cast<TransportState&>(stretch) = transport;
    stretch.inL = ports.inL + pos;
    stretch.inR = ports.inR + pos;
    stretch.outL = ports.outL + pos;
    stretch.outR = ports.outR + pos;
    stretch.frames = end - pos;
    stretch.sideL = ports.sideL ? ports.sideL + pos : nullptr;
    stretch.sideR = ports.sideR ? ports.sideR + pos : nullptr;
    if (transport.playing)
        stretch.beat += transport.tempo * (double(pos) - double(transport.time)) / (60.0 * sampleRate_);
    uint32_t first = notes_.read;
    while (notes_.read < notes_.count && notes_.events[notes_.read].time < end) {
        NoteEvent& note = notes_.events[notes_.read++];
        note.time = note.time > pos ? note.time - pos : 0;
    }
    stretch.notes = notes_.events + first;
    stretch.noteCount = notes_.read - first;
    effect_.process(stretch);
}

void ProcessingFrame::tellChanges()
{
    // A switch that puts a filter in or out of the signal changes the tail.
    if (const uint32_t now = effect_.tail(); now != tailReported_) {
        tailReported_ = now;
        if (auto* hostTail = hostExtension<clap_host_tail>(host_, CLAP_EXT_TAIL); hostTail && hostTail->changed)
            hostTail->changed(host_);
    }
    // A new latency needs a restart, asked for once per activation.
    if (effect_.latency() != latency_.reported && !latency_.restartRequested && host_ && host_->request_restart) {
        latency_.restartRequested = true;
        host_->request_restart(host_);
    }
}

clap_process_status ProcessingFrame::process(const clap_process* call)
{
    ScopedFlushToZero floatMode;
    notices_.editsTaken();
    shell::flushEdits(session_, call->out_events);

    // The host may hand over buffers with the constant bits still set from their last use; the
    // output is never promised to be constant, so no channel may be marked so.
    if (call->audio_outputs)
        for (uint32_t i = 0; i < call->audio_outputs_count; ++i)
            call->audio_outputs[i].constant_mask = 0;

    // Hosts load a saved state or flush values after activating and before the first block;
    // the effect starts right there instead of gliding from the defaults to the song's setting.
    if (startPending_) {
        startPending_ = false;
        effect_.resetAudio();
    }

    const uint32_t frames = call->frames_count;
    const Ports ports = portsOf(call);
    notes_.count = 0;
    notes_.read = 0;
    if (effect_.kind() != PluginKind::Effect)
        collectNotes(call, frames);

    Transport transport;
    if (call->transport)
        readTransport(transport, *call->transport);
    EventCursor events;
    events.in = call->in_events;
    events.count = events.in && events.in->size && events.in->get ? events.in->size(events.in) : 0;
    for (uint32_t pos = 0; pos < frames;) {
        const uint32_t end = gatherStretch(events, transport, pos, frames, ports.stereo);
        if (ports.stereo)
            runStretch(ports, transport, pos, end);
        pos = end;
    }

    // Values at or past the block's end still apply before the call returns.
    if (shell::applyParamValues(session_.params(), events.in, events.next))
        notices_.textsMayHaveChanged();

    tellChanges();
    if (!ports.stereo)
        passThrough(call);
    return CLAP_PROCESS_CONTINUE;
}

} // namespace vel
