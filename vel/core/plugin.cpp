/*
 * Puts a Plugin object behind CLAP's table of C callbacks and runs its audio, with Params as the
 * one value store that host events, flushes and editor edits write to. The free functions answer
 * the host's queries, and the edit methods set a value at once and queue the news for the host.
 * The host must activate before it processes; processFrame then sends queued edits, resets the
 * effect when startPending is set, gathers notes and cuts the block into stretches at the events
 * that matter. The effect's process gets one stretch at a time, so a value holds from its event's
 * sample onward without the effect reading events. A call without usable stereo buffers skips
 * process but still applies parameter values.
 */
#include "vel/core/plugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vel/core/float_mode.h"
#include "vel/core/value_text.h"
#include "vel/gfx/theme.h"

namespace vel {
namespace {

// Valid only for a record filled by the constructor, which puts the object's address in
// plugin_data.
Plugin* self(const clap_plugin* plugin) { return Plugin::from(plugin); }

// A core event as its full record; null when the host declared it smaller than that record,
// since reading it whole would then go past what the host handed over.
template <typename Event> const Event* fullRecord(const clap_event_header* header)
{
    // The caller must have checked space_id and type first, since the size alone does not tell
    // which record follows the header. A size above sizeof(Event) passes too, because the known
    // fields come first.
    return header->size >= sizeof(Event) ? reinterpret_cast<const Event*>(header) : nullptr;
}

// --- clap_plugin callbacks ---

bool CLAP_ABI pluginInit(const clap_plugin*) { return true; } // [main-thread]

// The record the host points to is a member of the object, so the pointer is dead once this
// returns. The destructor is virtual, so the derived effect goes as well; it has to have been
// created with new.
void CLAP_ABI pluginDestroy(const clap_plugin* plugin) { delete self(plugin); } // [main-thread]

// [main-thread]
bool CLAP_ABI pluginActivate(const clap_plugin* plugin, double sampleRate, uint32_t, uint32_t)
{
    // No rate, a negative one or NaN would turn every sample the effect makes into NaN.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return false;
    Plugin* p = self(plugin);
    // The rate is stored before prepareAudio because processFrame also uses it to advance the
    // beat. Clearing restartRequested lets a later latency change ask for a restart again.
    // latency() is read only after prepareAudio, so a delay worked out there is included.
    p->sampleRate = sampleRate;
    p->restartRequested = false;
    p->startPending = true;
    p->prepareAudio(sampleRate);
    // Only news is told: some hosts restart the plug-in on every notice, and a notice sent at
    // each activation would then never end. The host reads the latency after activating anyway.
    // The new value is taken before the notice, so an activation inside it tells nothing again.
    if (uint32_t now = p->latency(); now != p->latencyReported) {
        p->latencyReported = now;
        if (auto* latency = p->hostExtension<clap_host_latency>(CLAP_EXT_LATENCY); latency && latency->changed)
            latency->changed(p->host);
    }
    return true;
}

void CLAP_ABI pluginDeactivate(const clap_plugin*) {}                // [main-thread]
bool CLAP_ABI pluginStartProcessing(const clap_plugin*) { return true; } // [audio-thread]
void CLAP_ABI pluginStopProcessing(const clap_plugin*) {}            // [audio-thread]
// The effect resets at the next process call, with the values in force then.
void CLAP_ABI pluginReset(const clap_plugin* plugin) { self(plugin)->startPending = true; } // [audio-thread]
void CLAP_ABI pluginOnMainThread(const clap_plugin*) {}              // [main-thread]

// [audio-thread]
clap_process_status CLAP_ABI pluginProcess(const clap_plugin* plugin, const clap_process* process)
{
    return self(plugin)->processFrame(process);
}

// --- "clap.audio-ports" ---

void copyName(char* dest, std::string_view name)
{
    // A longer name is cut so that the terminating zero still fits: at most CLAP_NAME_SIZE - 1
    // bytes are copied. dest must therefore hold CLAP_NAME_SIZE bytes.
    size_t n = std::min(name.size(), size_t(CLAP_NAME_SIZE - 1));
    std::memcpy(dest, name.data(), n);
    dest[n] = 0;
}

// [main-thread]
uint32_t CLAP_ABI audioPortsCount(const clap_plugin* plugin, bool isInput)
{
    Plugin* p = self(plugin);
    // There is one output for each kind. An instrument has no input port, even when hasSidechain()
    // is true, and processFrame follows the same rule when it picks its buffers.
    if (!isInput)
        return 1;
    if (p->kind == Plugin::Instrument)
        return 0;
    return p->hasSidechain() ? 2 : 1;
}

// [main-thread]
bool CLAP_ABI audioPortsGet(const clap_plugin* plugin, uint32_t index, bool isInput, clap_audio_port_info* info)
{
    // The count is asked for the same direction, so index 1 is valid only for the input side of a
    // plug-in with a sidechain.
    if (!info || index >= audioPortsCount(plugin, isInput))
        return false;
    Plugin* p = self(plugin);
    std::memset(info, 0, sizeof *info);
    info->id = index;
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    if (!isInput) {
        copyName(info->name, "Output");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        // Naming port 0 as the partner lets the host pass one buffer as both main input and main
        // output. An instrument has no input to pair with, hence the invalid id.
        info->in_place_pair = p->kind == Plugin::Instrument ? CLAP_INVALID_ID : 0;
    } else if (index == 0) {
        copyName(info->name, "Input");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->in_place_pair = 0;
    } else {
        copyName(info->name, "Sidechain");
        info->flags = 0;
        // The sidechain is never paired with an output, so the host has no leave to let the output
        // overwrite it.
        info->in_place_pair = CLAP_INVALID_ID;
    }
    return true;
}

const clap_plugin_audio_ports kAudioPorts = {audioPortsCount, audioPortsGet};

// --- "clap.note-ports" (kinds with a note input) ---

// [main-thread]
uint32_t CLAP_ABI notePortsCount(const clap_plugin*, bool isInput) { return isInput ? 1 : 0; }

// [main-thread]
bool CLAP_ABI notePortsGet(const clap_plugin*, uint32_t index, bool isInput, clap_note_port_info* info)
{
    // Only input port 0 exists, in line with notePortsCount.
    if (!info || index != 0 || !isInput)
        return false;
    std::memset(info, 0, sizeof *info);
    info->id = 0;
    // Only CLAP's own note events are advertised, yet collectNotes also takes plain MIDI note
    // messages from a host that sends them anyway.
    info->supported_dialects = CLAP_NOTE_DIALECT_CLAP;
    info->preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
    copyName(info->name, "Notes");
    return true;
}

const clap_plugin_note_ports kNotePorts = {notePortsCount, notePortsGet};

// --- "clap.latency" and "clap.render" ---

uint32_t CLAP_ABI latencyGet(const clap_plugin* plugin) { return self(plugin)->latencyReported; } // [main-thread]
const clap_plugin_latency kLatency = {latencyGet};

// Returning false tells the host that it may render faster or slower than real time. renderSet
// accepts either mode and changes nothing, so the sound does not depend on it.
bool CLAP_ABI renderHasHardRealtimeRequirement(const clap_plugin*) { return false; } // [main-thread]
bool CLAP_ABI renderSet(const clap_plugin*, clap_plugin_render_mode) { return true; } // [main-thread]
const clap_plugin_render kRender = {renderHasHardRealtimeRequirement, renderSet};

// --- "clap.params" ---

uint32_t CLAP_ABI paramsCount(const clap_plugin* plugin) { return self(plugin)->params.count(); } // [main-thread]

// [main-thread]
bool CLAP_ABI paramsGetInfo(const clap_plugin* plugin, uint32_t index, clap_param_info* info)
{
    Plugin* p = self(plugin);
    // The index counts positions in the definitions, while the other parameter callbacks take the
    // id. The two need not be equal, which is why info->id is filled from the definition.
    if (!info || index >= p->params.count())
        return false;
    const ParamDef& def = p->params.defs()[index];
    std::memset(info, 0, sizeof *info);
    info->id = def.id;
    // A hidden parameter is not offered for automation. This line assigns the flags and the next
    // ones add to them, so it has to stay first.
    info->flags = def.hidden ? CLAP_PARAM_IS_HIDDEN : CLAP_PARAM_IS_AUTOMATABLE;
    if (isStepped(def.kind))
        info->flags |= CLAP_PARAM_IS_STEPPED;
    if (def.kind == ParamKind::Selection)
        info->flags |= CLAP_PARAM_IS_ENUM;
    info->cookie = nullptr;
    copyName(info->name, def.name);
    info->module[0] = 0;
    info->min_value = def.min;
    info->max_value = def.max;
    info->default_value = def.defaultValue;
    return true;
}

// [main-thread]
bool CLAP_ABI paramsGetValue(const clap_plugin* plugin, clap_id id, double* value)
{
    Plugin* p = self(plugin);
    // The find is needed because value() gives 0 for an unknown id, which could not be told from a
    // real 0.
    if (!value || !p->params.find(id))
        return false;
    *value = p->params.value(id);
    return true;
}

// [main-thread]
bool CLAP_ABI paramsValueToText(const clap_plugin* plugin, clap_id id, double value, char* buffer, uint32_t size)
{
    Plugin* p = self(plugin);
    const ParamDef* def = p->params.find(id);
    // A size of 0 must be refused here, since size - 1 below would wrap round to a huge length.
    if (!def || !buffer || size == 0)
        return false;
    try {
        std::string text = p->valueText(*def, value);
        // Text too long for the host's buffer is cut and still counts as success. With size 8, a
        // text of 12 bytes gives 7 bytes and the zero.
        size_t n = std::min<size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
        return true;
    } catch (...) { // out of memory: nothing may cross into the host
        return false;
    }
}

// [main-thread]
bool CLAP_ABI paramsTextToValue(const clap_plugin* plugin, clap_id id, const char* text, double* value)
{
    Plugin* p = self(plugin);
    const ParamDef* def = p->params.find(id);
    if (!def || !text || !value)
        return false;
    try {
        auto stored = p->storedFromText(*def, text);
        // A text that does not parse leaves *value as the host had it.
        if (!stored)
            return false;
        *value = *stored;
        return true;
    } catch (...) {
        return false;
    }
}

// [any-thread] never while process runs
void CLAP_ABI paramsFlush(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out)
{
    Plugin* p = self(plugin);
    // Event times play no part here: the values are set in list order, so the last one for an id
    // wins. Types other than parameter values are ignored.
    if (in && in->size && in->get) {
        uint32_t count = in->size(in);
        for (uint32_t i = 0; i < count; ++i) {
            const clap_event_header* header = in->get(in, i);
            if (header && header->space_id == CLAP_CORE_EVENT_SPACE_ID && header->type == CLAP_EVENT_PARAM_VALUE)
                if (auto* event = fullRecord<clap_event_param_value>(header))
                    p->params.set(event->param_id, event->value);
        }
    }
    p->flushEdits(out);
}

const clap_plugin_params kParams = {paramsCount, paramsGetInfo, paramsGetValue, paramsValueToText, paramsTextToValue,
                                    paramsFlush};

// [any-thread]
const void* CLAP_ABI pluginGetExtension(const clap_plugin* plugin, const char* id)
{
    if (!id)
        return nullptr;
    Plugin* p = self(plugin);
    std::string_view name(id);
    // A plain effect gets no note ports, matching processFrame, which calls collectNotes only for
    // the other kinds. Comparing through a string_view compares the characters, not the pointers.
    if (name == CLAP_EXT_NOTE_PORTS)
        return p->kind != Plugin::Effect ? &kNotePorts : nullptr;
    if (name == CLAP_EXT_LATENCY)
        return &kLatency;
    if (name == CLAP_EXT_RENDER)
        return &kRender;
    if (name == CLAP_EXT_PARAMS)
        return &kParams;
    if (name == CLAP_EXT_STATE)
        return Plugin::stateExtension();
    if (name == CLAP_EXT_AUDIO_PORTS)
        return &kAudioPorts;
    return nullptr;
}

// --- the processing frame ---

struct Transport {
    bool playing = false;
    double tempo = 120.0;
    double beat = 0.0;
    double barStart = 0.0;
    int32_t num = 4;
    int32_t den = 4;
    // The sample offset within the call at which beat was true; processFrame counts on from there.
    uint32_t time = 0;
};

void readTransport(Transport& t, const clap_event_transport& event)
{
    // Starting from the defaults means that a field the event does not flag falls back to 120 or
    // 4/4 rather than keeping its former value. It also sets time to 0, so a caller reading an
    // event inside the block must set time afterwards.
    t = Transport{};
    if ((event.flags & CLAP_TRANSPORT_HAS_TEMPO) && event.tempo > 0.0)
        t.tempo = event.tempo;
    if (event.flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) {
        // Playing counts only together with a beat position, since without one there is nothing to
        // advance.
        t.playing = (event.flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
        // CLAP gives beats as fixed-point integers: a raw value of 2.5 times CLAP_BEATTIME_FACTOR
        // becomes 2.5 here.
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
    // Events of another space or of a later type end a stretch as well, although processFrame does
    // nothing with them. A needless cut only makes the stretches shorter.
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID || header.type > CLAP_EVENT_MIDI2)
        return true;
    switch (header.type) {
    case CLAP_EVENT_PARAM_VALUE:
    case CLAP_EVENT_PARAM_MOD:
    case CLAP_EVENT_PARAM_GESTURE_BEGIN:
    case CLAP_EVENT_PARAM_GESTURE_END:
    case CLAP_EVENT_TRANSPORT:
        return true;
    // Notes and MIDI do not cut, because they reach the effect with their own offset inside the
    // stretch.
    default:
        return false;
    }
}

bool hasStereoPort(const clap_audio_buffer* buffers, uint32_t count)
{
    // The order of the tests matters: data32[1] may be read only once the channel count is known
    // to be 2 and the array is there. Other channel counts, or a port without 32-bit buffers, make
    // processFrame pass the audio through.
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
            // When host and plug-in share one buffer the audio is already in place, and memcpy
            // must not be given overlapping ranges.
            if (source == dest)
                continue;
            // An output channel without a matching input is silenced rather than left with
            // whatever the buffer held. A mono input under a stereo output thus fills the left
            // channel and zeroes the right.
            if (source)
                std::memcpy(dest, source, sizeof(float) * process->frames_count);
            else
                std::memset(dest, 0, sizeof(float) * process->frames_count);
        }
    }
}

} // namespace

// The descriptor and the definitions are kept by pointer and span, not copied, so both must
// outlive the plug-in. The callbacks stand in the field order of clap_plugin. A null descriptor,
// id or vendor is tolerated.
Plugin::Plugin(const clap_host* host, const clap_plugin_descriptor* descriptor, std::span<const ParamDef> defs)
    : clapPlugin{descriptor,      this,          pluginInit,          pluginDestroy,
                 pluginActivate,  pluginDeactivate, pluginStartProcessing, pluginStopProcessing,
                 pluginReset,     pluginProcess,  pluginGetExtension,  pluginOnMainThread},
      host(host),
      params(defs),
      presets(descriptor && descriptor->id ? descriptor->id : "",
              vendorFolderFor(descriptor && descriptor->vendor ? descriptor->vendor : "")),
      theme(&greyTheme())
{
}

Plugin::~Plugin() = default;

std::string_view Plugin::description() const
{
    const clap_plugin_descriptor* desc = clapPlugin.desc;
    return desc && desc->description ? std::string_view(desc->description) : std::string_view();
}

// --- editor edits ---

void Plugin::pushEdit(EditEvent event)
{
    editQueue.push(event); // a full queue drops the event; the value is in force already
    // A host that is not processing would otherwise leave the queue waiting. The request leads it
    // to call paramsFlush or process, and both end in flushEdits.
    if (auto* hostParams = hostExtension<clap_host_params>(CLAP_EXT_PARAMS); hostParams && hostParams->request_flush)
        hostParams->request_flush(host);
}

void Plugin::beginEdit(uint32_t id)
{
    // beginChange runs before any value of the gesture is set, and endEdit calls endChange after
    // the last, so the history sees the whole gesture as one span. Each beginEdit needs its
    // endEdit.
    beginChange();
    pushEdit({EditEvent::GestureBegin, id, 0.0});
}

void Plugin::performEdit(uint32_t id, double x)
{
    const ParamDef* def = params.find(id);
    if (!def)
        return;
    params.set(id, x);
    // The value is read back so that the host hears what the store holds, not what was asked. With
    // a maximum of 10, an x of 12 is stored and reported as 10; a NaN reports the value that
    // stayed.
    pushEdit({EditEvent::Value, id, params.value(id)});
    // The host is asked to build its value texts anew only after a stepped change, so dragging a
    // continuous control does not ask at every move.
    if (isStepped(def->kind))
        if (auto* hostParams = hostExtension<clap_host_params>(CLAP_EXT_PARAMS); hostParams && hostParams->rescan)
            hostParams->rescan(host, CLAP_PARAM_RESCAN_TEXT);
}

void Plugin::endEdit(uint32_t id)
{
    pushEdit({EditEvent::GestureEnd, id, 0.0});
    endChange();
}

bool Plugin::editFromText(uint32_t id, std::string_view text)
{
    const ParamDef* def = params.find(id);
    if (!def)
        return false;
    // Parsing comes before beginEdit, so a text that cannot be read opens no gesture and changes
    // nothing.
    auto stored = storedFromText(*def, text);
    if (!stored)
        return false;
    beginEdit(id);
    performEdit(id, *stored);
    endEdit(id);
    return true;
}

std::string Plugin::valueText(const ParamDef& def, double x) const
{
    ParamDef display = displayDef(def);
    // The two definitions are matched by normalised position. If both scales are linear, 0.25 in a
    // stored range of 0 to 1 shows as 25 in a display range of 0 to 100.
    if (needsMapping(def, display))
        x = fromNormalised(display, toNormalised(def, x));
    return formatValue(display, x);
}

double Plugin::displayValue(uint32_t id) const
{
    const ParamDef* def = params.find(id);
    if (!def)
        return 0.0;
    return fromNormalised(displayDef(*def), toNormalised(*def, params.value(id)));
}

std::optional<double> Plugin::storedFromText(const ParamDef& def, std::string_view text) const
{
    ParamDef display = displayDef(def);
    auto typed = parseValue(display, text);
    if (!typed)
        return std::nullopt;
    // This is valueText's path backwards: under the same linear ranges, a typed 25 comes back as
    // 0.25. Without a mapping the number is only clamped, which spares it the rounding of a trip
    // through the normalised form.
    if (needsMapping(def, display))
        return fromNormalised(def, toNormalised(display, *typed));
    return clamp(def, *typed);
}

void Plugin::flushEdits(const clap_output_events* out)
{
    EditEvent edit;
    while (editQueue.pop(edit)) {
        // Events are taken off the queue even when there is nowhere to send them, so old edits do
        // not pile up and reach the host later. Their values are already in the store.
        if (!out || !out->try_push)
            continue;
        if (edit.kind == EditEvent::Value) {
            clap_event_param_value event{};
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
            event.param_id = edit.paramId;
            event.cookie = nullptr;
            // In CLAP, -1 for note, port, channel and key means that the value is for the
            // parameter as a whole and not for a single voice.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = edit.value;
            out->try_push(out, &event.header);
        } else {
            clap_event_param_gesture event{};
            uint16_t type = edit.kind == EditEvent::GestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
            event.param_id = edit.paramId;
            out->try_push(out, &event.header);
        }
    }
}

// --- processing ---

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
            auto* event = fullRecord<clap_event_note>(header);
            // A negative port is CLAP's wildcard and is let through; only ports above 0 are
            // refused, as there is just one.
            if (!event || event->port_index > 0)
                continue;
            note.on = header->type == CLAP_EVENT_NOTE_ON;
            note.key = event->key;
            note.channel = event->channel;
            note.noteId = event->note_id;
            note.velocity = static_cast<float>(std::clamp(event->velocity, 0.0, 1.0));
        } else if (header->type == CLAP_EVENT_MIDI) {
            auto* event = fullRecord<clap_event_midi>(header);
            if (!event)
                continue;
            uint8_t status = event->data[0] & 0xF0;
            if (event->port_index != 0 || (status != 0x80 && status != 0x90))
                continue;
            uint8_t velocity = event->data[2] & 0x7F;
            note.key = event->data[1] & 0x7F;
            note.channel = event->data[0] & 0x0F;
            note.velocity = float(velocity) / 127.0f;
            // By MIDI convention a note-on with velocity 0 is a note-off, so bytes 0x90, 60, 0
            // release key 60.
            note.on = status == 0x90 && velocity != 0;
            note.noteId = -1;
        } else {
            continue;
        }
        // A time past the end moves to the last sample, so that the stretch loop, which takes
        // notes earlier than its end, still delivers it. The test for 0 keeps frames - 1 from
        // wrapping.
        note.time = frames == 0 ? 0 : std::min(header->time, frames - 1);
        // The queue is a fixed array, so the audio thread never allocates; notes beyond
        // kNoteCapacity in one call are dropped.
        if (noteCount == kNoteCapacity)
            continue;
        // Later notes move up; notes of equal time keep their arrival order.
        uint32_t at = noteCount;
        // Notes that arrive in time order cost one comparison each. If times 10 and 40 are queued
        // and 20 arrives, 40 moves up and 20 takes its slot.
        while (at > 0 && noteQueue[at - 1].time > note.time) {
            noteQueue[at] = noteQueue[at - 1];
            --at;
        }
        noteQueue[at] = note;
        ++noteCount;
    }
}

clap_process_status Plugin::processFrame(const clap_process* call)
{
    // This has to be a named object: it lives until the return, so the effect's process runs
    // within its scope.
    ScopedFlushToZero floatMode;
    flushEdits(call->out_events);

    // Hosts load a saved state or flush values after activating and before the first block;
    // the effect starts right there instead of gliding from the defaults to the song's setting.
    if (startPending) {
        startPending = false;
        resetAudio();
    }

    const uint32_t frames = call->frames_count;
    const bool stereo = hasStereoPort(call->audio_outputs, call->audio_outputs_count) &&
                        (kind == Instrument || hasStereoPort(call->audio_inputs, call->audio_inputs_count));

    // Both counters start anew, so notes that an earlier call did not deliver are not carried
    // over.
    noteCount = 0;
    noteRead = 0;
    if (kind != Effect)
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
        if (kind == Instrument) {
            std::memset(outL, 0, sizeof(float) * frames);
            std::memset(outR, 0, sizeof(float) * frames);
            // The effect always gets valid input pointers. An instrument's point to its own
            // output, just cleared, so it can also add its voices to what is there.
            inL = outL;
            inR = outR;
        } else {
            // Input and output may be the same memory here, so an effect has to read a sample
            // before it writes that position.
            inL = call->audio_inputs[0].data32[0];
            inR = call->audio_inputs[0].data32[1];
        }
        if (kind != Instrument && hasSidechain() && call->audio_inputs_count >= 2) {
            const clap_audio_buffer& side = call->audio_inputs[1];
            if (side.channel_count >= 1 && side.data32 && side.data32[0]) {
                sideL = side.data32[0];
                // A mono sidechain feeds both sides, so sideL and sideR are either both set or
                // both null.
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
    while (pos < frames) {
        uint32_t end = frames;
        for (; next < eventCount; ++next) {
            const clap_event_header* header = in->get(in, next);
            if (!header)
                continue;
            // Only an event ahead of pos ends the stretch, and the break leaves next on it, so the
            // following round applies it at its own sample. With 512 frames and a value at 100,
            // the effect gets 0 to 99 with the old value and 100 to 511 with the new one. As end
            // is always above pos, no stretch is empty and the loop moves on.
            if (header->time > pos && endsStretch(*header)) {
                end = std::min(frames, header->time);
                break;
            }
            if (header->space_id != CLAP_CORE_EVENT_SPACE_ID)
                continue;
            if (header->type == CLAP_EVENT_TRANSPORT) {
                if (auto* event = fullRecord<clap_event_transport>(header)) {
                    readTransport(transport, *event);
                    // Set after readTransport, which has just put it back to 0.
                    transport.time = header->time;
                }
            } else if (header->type == CLAP_EVENT_PARAM_VALUE) {
                if (auto* event = fullRecord<clap_event_param_value>(header))
                    params.set(event->param_id, event->value);
            }
        }

        if (stereo) {
            ProcessBlock block;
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
                block.beat += transport.tempo * (double(pos) - double(transport.time)) / (60.0 * sampleRate);
            block.barStart = transport.barStart;
            block.timeSigNum = transport.num;
            block.timeSigDen = transport.den;
            uint32_t first = noteRead;
            while (noteRead < noteCount && noteQueue[noteRead].time < end) {
                NoteEvent& note = noteQueue[noteRead++];
                // Times become relative to the stretch: a note at 130 in a stretch starting at 100
                // gets 30. The change is made in the queue itself, which works because noteRead
                // never goes back over a note.
                note.time = note.time > pos ? note.time - pos : 0;
            }
            block.notes = noteQueue + first;
            block.noteCount = noteRead - first;
            process(block);
        }
        pos = end;
    }

    // Values at or past the block's end still apply before the call returns.
    for (; next < eventCount; ++next) {
        const clap_event_header* header = in->get(in, next);
        if (header && header->space_id == CLAP_CORE_EVENT_SPACE_ID && header->type == CLAP_EVENT_PARAM_VALUE)
            if (auto* event = fullRecord<clap_event_param_value>(header))
                params.set(event->param_id, event->value);
    }

    // latencyGet keeps answering with the figure taken at activation, and the new one takes hold
    // only when the host activates again. restartRequested limits this to one request until then,
    // instead of one per block.
    if (latency() != latencyReported && !restartRequested && host && host->request_restart) {
        restartRequested = true;
        host->request_restart(host);
    }

    if (!stereo)
        passThrough(call);
    return CLAP_PROCESS_CONTINUE;
}

} // namespace vel
