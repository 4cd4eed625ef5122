// The processing frame: each audio block cut into stretches at the events that change what the
// effect sees, with parameter values applied at their frames.
#include <algorithm>
#include <cstring>

#include "vel/core/float_mode.h"
#include "vel/shell/param_events.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

struct Transport {
    bool playing = false;
    double tempo = 120.0;
    double beat = 0.0;
    double barStart = 0.0;
    int32_t num = 4;
    int32_t den = 4;
    uint32_t time = 0;
};

void readTransport(Transport& t, const clap_event_transport& event)
{
    t = Transport{};
    if ((event.flags & CLAP_TRANSPORT_HAS_TEMPO) && event.tempo > 0.0)
        t.tempo = event.tempo;
    if (event.flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) {
        t.playing = (event.flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
        t.beat = double(event.song_pos_beats) / double(CLAP_BEATTIME_FACTOR);
        t.barStart = double(event.bar_start) / double(CLAP_BEATTIME_FACTOR);
    }
    if ((event.flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) && event.tsig_denom > 0) {
        t.num = event.tsig_num;
        t.den = event.tsig_denom;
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

void Plugin::collectNotes(const clap_process* process, uint32_t frames)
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

clap_process_status Plugin::processFrame(const clap_process* call)
{
    ScopedFlushToZero floatMode;
    flushEdits(call->out_events);

    // The host may hand over buffers with the constant bits still set from their last use; the
    // output is never promised to be constant, so no channel may be marked so.
    if (call->audio_outputs)
        for (uint32_t i = 0; i < call->audio_outputs_count; ++i)
            call->audio_outputs[i].constant_mask = 0;

    // Hosts load a saved state or flush values after activating and before the first block;
    // the effect starts right there instead of gliding from the defaults to the song's setting.
    if (startPending_) {
        startPending_ = false;
        resetAudio();
    }

    const uint32_t frames = call->frames_count;
    const bool stereo = hasStereoPort(call->audio_outputs, call->audio_outputs_count) &&
                        (kind() == Instrument || hasStereoPort(call->audio_inputs, call->audio_inputs_count));

    notes_.count = 0;
    notes_.read = 0;
    if (kind() != Effect)
        collectNotes(call, frames);

    float* outL = nullptr;
    float* outR = nullptr;
    const float* inL = nullptr;
    const float* inR = nullptr;
    const float* sideL = nullptr;
    const float* sideR = nullptr;
    if (stereo) {
        outL = call->audio_outputs[0].data32[0];
        outR = call->audio_outputs[0].data32[1];
        if (kind() == Instrument) {
            std::memset(outL, 0, sizeof(float) * frames);
            std::memset(outR, 0, sizeof(float) * frames);
            inL = outL;
            inR = outR;
        } else {
            inL = call->audio_inputs[0].data32[0];
            inR = call->audio_inputs[0].data32[1];
        }
        if (kind() != Instrument && hasSidechain() && call->audio_inputs_count >= 2) {
            const clap_audio_buffer& side = call->audio_inputs[1];
            if (side.channel_count >= 1 && side.data32 && side.data32[0]) {
                sideL = side.data32[0];
                sideR = side.channel_count > 1 && side.data32[1] ? side.data32[1] : side.data32[0];
            }
        }
    }

    Transport transport;
    if (call->transport)
        readTransport(transport, *call->transport);

    const clap_input_events* in = call->in_events;
    const uint32_t eventCount = in && in->size && in->get ? in->size(in) : 0;
    uint32_t next = 0;
    uint32_t pos = 0;
    // The event that ended the last stretch, fetched once: the next stretch starts with it.
    const clap_event_header* ahead = nullptr;
    shell::ParamValue aheadValue; // read with it, when it is a value event
    while (pos < frames) {
        uint32_t end = frames;
        for (; next < eventCount; ++next) {
            const clap_event_header* header = ahead ? ahead : in->get(in, next);
            if (ahead) {
                ahead = nullptr;
                if (aheadValue.index >= 0) {
                    if (shell::storeParamValue(params_, aheadValue))
                        textsMayHaveChanged();
                    continue;
                }
            }
            if (!header)
                continue;
            if (header->time > pos && endsStretch(*header)) {
                // A value that changes nothing, or one the effect takes where it lies, lets the
                // stretch go on.
                const shell::ParamValue value = shell::readParamValue(params_, *header);
                if (value.index >= 0 && header->time < frames) {
                    if (!shell::changesStore(params_, value))
                        continue;
                    if (stereo && takeValueWithinStretch(ParamIndex(value.index), header->time - pos)) {
                        if (shell::storeParamValue(params_, value))
                            textsMayHaveChanged();
                        continue;
                    }
                }
                end = std::min(frames, header->time);
                ahead = header;
                aheadValue = value;
                break;
            }
            if (header->space_id != CLAP_CORE_EVENT_SPACE_ID)
                continue;
            if (header->type == CLAP_EVENT_TRANSPORT) {
                if (auto* event = shell::fullRecord<clap_event_transport>(*header)) {
                    readTransport(transport, *event);
                    transport.time = header->time;
                }
            } else if (shell::applyParamValue(params_, *header)) {
                textsMayHaveChanged();
            }
        }

        if (stereo) {
            Stretch block;
            block.inL = inL + pos;
            block.inR = inR + pos;
            block.outL = outL + pos;
            block.outR = outR + pos;
            block.frames = end - pos;
            block.sideL = sideL ? sideL + pos : nullptr;
            block.sideR = sideR ? sideR + pos : nullptr;
            block.playing = transport.playing;
            block.tempo = transport.tempo;
            block.beat = transport.beat;
            if (transport.playing)
                block.beat += transport.tempo * (double(pos) - double(transport.time)) / (60.0 * sampleRate_);
            block.barStart = transport.barStart;
            block.timeSigNum = transport.num;
            block.timeSigDen = transport.den;
            uint32_t first = notes_.read;
            while (notes_.read < notes_.count && notes_.events[notes_.read].time < end) {
                NoteEvent& note = notes_.events[notes_.read++];
                note.time = note.time > pos ? note.time - pos : 0;
            }
            block.notes = notes_.events + first;
            block.noteCount = notes_.read - first;
            process(block);
        }
        pos = end;
    }

    // Values at or past the block's end still apply before the call returns.
    if (shell::applyParamValues(params_, in, next))
        textsMayHaveChanged();

    if (latency() != latency_.reported && !latency_.restartRequested && host_ && host_->request_restart) {
        latency_.restartRequested = true;
        host_->request_restart(host_);
    }

    if (!stereo)
        passThrough(call);
    return CLAP_PROCESS_CONTINUE;
}

} // namespace vel
