// A small CLAP plug-in with a stand-in editor, built as a module with the VST3 wrapper like
// Ivra, so that the wrapper's view, timers and editor gestures can be tested before the real
// editor exists. Its "window" is no window: it records what it is told. At its first timer
// tick while shown it makes one gesture on Level (begin, 0.25, end) as a knob drag would; at
// its second it asks the host to resize it to 400 x 250. Its state also reports the transport
// of the last process call (tempo, song position, playing), for the transport test; a state
// with a "rename" line renames Level and asks the host to rescan the parameter information; one
// with Mode past its last step takes Level and then refuses.
// With Mode at 2 it throws from several calls, for the wrapper's guard.
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "vel/clap/clap.h"

namespace {

const char* const kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_ANALYZER, nullptr};
const clap_plugin_descriptor kDescriptor = {
    CLAP_VERSION_INIT, "org.vel.test.gui", "Gui Test", "vel", "", "", "", "0.1", "", kFeatures};

#ifdef _WIN32
const char* const kApi = CLAP_WINDOW_API_WIN32;
#else
const char* const kApi = CLAP_WINDOW_API_X11;
#endif

struct Edit {
    uint16_t type;
    clap_id id;
    double value;
};

struct Plugin {
    clap_plugin clap{};
    const clap_host* host = nullptr;
    std::atomic<double> level{0.5};
    std::atomic<double> mode{0.0};
    double tempo = 0.0, beats = -1.0;
    bool playing = false;
    std::array<Edit, 64> edits{};
    std::atomic<uint32_t> editWrite{0}, editRead{0};
    bool created = false, shown = false;
    uint32_t width = 320, height = 200;
    clap_id timer = CLAP_INVALID_ID;
    int ticks = 0;
    const char* levelName = "Level";

    template <typename T> const T* hostExt(const char* id) const
    {
        return static_cast<const T*>(host->get_extension(host, id));
    }
    void push(uint16_t type, clap_id id, double value)
    {
        const uint32_t w = editWrite.load();
        edits[w % edits.size()] = {type, id, value};
        editWrite.store(w + 1);
    }
    void flushEdits(const clap_output_events* out)
    {
        while (editRead.load() != editWrite.load()) {
            const Edit e = edits[editRead.load() % edits.size()];
            editRead.store(editRead.load() + 1);
            if (e.type == CLAP_EVENT_PARAM_VALUE) {
                clap_event_param_value v{};
                v.header = {sizeof v, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
                v.param_id = e.id;
                v.note_id = v.port_index = v.channel = v.key = -1;
                v.value = e.value;
                out->try_push(out, &v.header);
            } else {
                clap_event_param_gesture g{};
                g.header = {sizeof g, 0, CLAP_CORE_EVENT_SPACE_ID, e.type, 0};
                g.param_id = e.id;
                out->try_push(out, &g.header);
            }
        }
    }
    void applyEvents(const clap_input_events* in)
    {
        for (uint32_t i = 0; in && i < in->size(in); ++i) {
            const clap_event_header* h = in->get(in, i);
            if (h->space_id != CLAP_CORE_EVENT_SPACE_ID || h->type != CLAP_EVENT_PARAM_VALUE)
                continue;
            const auto* v = reinterpret_cast<const clap_event_param_value*>(h);
            (v->param_id == 0 ? level : mode).store(v->value);
        }
    }
};

Plugin* self(const clap_plugin* p) { return static_cast<Plugin*>(p->plugin_data); }

// With Mode on its last step the plug-in throws from its value, text, state, size, timer and
// process calls, as a plug-in with a fault would.
void throwIfAsked(const clap_plugin* p)
{
    if (self(p)->mode.load() == 2.0)
        throw std::runtime_error("the plug-in was asked to fail");
}

// ---- params ----
uint32_t CLAP_ABI paramCount(const clap_plugin*) { return 2; }
bool CLAP_ABI paramInfo(const clap_plugin* p, uint32_t index, clap_param_info* info)
{
    if (index > 1)
        return false;
    *info = clap_param_info{};
    info->id = index;
    info->flags = CLAP_PARAM_IS_AUTOMATABLE | (index == 1 ? CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM : 0u);
    std::snprintf(info->name, sizeof info->name, "%s", index == 0 ? self(p)->levelName : "Mode");
    info->max_value = index == 0 ? 1.0 : 2.0;
    info->default_value = index == 0 ? 0.5 : 0.0;
    return true;
}
bool CLAP_ABI paramValue(const clap_plugin* p, clap_id id, double* value)
{
    if (id > 1)
        return false;
    throwIfAsked(p);
    *value = (id == 0 ? self(p)->level : self(p)->mode).load();
    return true;
}
bool CLAP_ABI valueToText(const clap_plugin* p, clap_id id, double value, char* out, uint32_t size)
{
    throwIfAsked(p);
    if (id > 1 || size == 0)
        return false;
    std::snprintf(out, size, "%.2f", value);
    return true;
}
bool CLAP_ABI textToValue(const clap_plugin*, clap_id id, const char* text, double* value)
{
    if (id > 1)
        return false;
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text;
}
void CLAP_ABI paramFlush(const clap_plugin* p, const clap_input_events* in, const clap_output_events* out)
{
    self(p)->applyEvents(in);
    self(p)->flushEdits(out);
}
const clap_plugin_params kParams = {paramCount, paramInfo, paramValue, valueToText, textToValue, paramFlush};

// ---- audio ports ----
uint32_t CLAP_ABI portCount(const clap_plugin*, bool) { return 1; }
bool CLAP_ABI portGet(const clap_plugin*, uint32_t index, bool input, clap_audio_port_info* info)
{
    if (index != 0)
        return false;
    *info = clap_audio_port_info{};
    std::snprintf(info->name, sizeof info->name, "%s", input ? "In" : "Out");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    info->in_place_pair = 0;
    return true;
}
const clap_plugin_audio_ports kPorts = {portCount, portGet};

// ---- state ----
bool CLAP_ABI stateSave(const clap_plugin* p, const clap_ostream* stream)
{
    throwIfAsked(p);
    const Plugin* s = self(p);
    char text[256];
    const int n = std::snprintf(text, sizeof text, "level=%.17g\nmode=%.17g\ntempo=%.17g\nbeats=%.17g\nplaying=%d\n",
                                s->level.load(), s->mode.load(), s->tempo, s->beats, s->playing ? 1 : 0);
    return stream->write(stream, text, static_cast<uint64_t>(n)) == n;
}
bool CLAP_ABI stateLoad(const clap_plugin* p, const clap_istream* stream)
{
    char text[256] = {};
    const int64_t n = stream->read(stream, text, sizeof text - 1);
    double level = 0, mode = 0;
    if (n <= 0 || std::sscanf(text, "level=%lf\nmode=%lf", &level, &mode) != 2)
        return false;
    // A Mode past its last step is refused only after Level was taken, as a plug-in with a fault
    // might: the host's setting must be put back whole.
    self(p)->level.store(level);
    if (mode > 2.0)
        return false;
    self(p)->mode.store(mode);
    // "rename" gives Level a new name and tells the host its parameter information changed.
    if (std::strstr(text, "\nrename\n")) {
        self(p)->levelName = "Volume";
        if (auto params = self(p)->hostExt<clap_host_params>(CLAP_EXT_PARAMS))
            params->rescan(self(p)->host, CLAP_PARAM_RESCAN_INFO);
    }
    return true;
}
const clap_plugin_state kState = {stateSave, stateLoad};

// ---- gui ----
bool CLAP_ABI guiSupported(const clap_plugin*, const char* api, bool floating)
{
    return !floating && api && std::strcmp(api, kApi) == 0;
}
bool CLAP_ABI guiPreferred(const clap_plugin*, const char** api, bool* floating)
{
    *api = kApi;
    *floating = false;
    return true;
}
bool CLAP_ABI guiCreate(const clap_plugin* p, const char* api, bool floating)
{
    Plugin* s = self(p);
    if (!guiSupported(p, api, floating) || s->created)
        return false;
    s->created = true;
    s->ticks = 0;
    if (auto timers = s->hostExt<clap_host_timer_support>(CLAP_EXT_TIMER_SUPPORT))
        timers->register_timer(s->host, 16, &s->timer);
    return true;
}
void CLAP_ABI guiDestroy(const clap_plugin* p)
{
    Plugin* s = self(p);
    if (s->timer != CLAP_INVALID_ID)
        if (auto timers = s->hostExt<clap_host_timer_support>(CLAP_EXT_TIMER_SUPPORT))
            timers->unregister_timer(s->host, s->timer);
    s->timer = CLAP_INVALID_ID;
    s->created = s->shown = false;
}
bool CLAP_ABI guiSetScale(const clap_plugin*, double) { return true; }
bool CLAP_ABI guiGetSize(const clap_plugin* p, uint32_t* w, uint32_t* h)
{
    throwIfAsked(p);
    if (!self(p)->created)
        return false;
    *w = self(p)->width;
    *h = self(p)->height;
    return true;
}
bool CLAP_ABI guiCanResize(const clap_plugin*) { return false; }
bool CLAP_ABI guiHints(const clap_plugin*, clap_gui_resize_hints*) { return false; }
bool CLAP_ABI guiAdjust(const clap_plugin* p, uint32_t* w, uint32_t* h) { return guiGetSize(p, w, h); }
bool CLAP_ABI guiSetSize(const clap_plugin* p, uint32_t w, uint32_t h)
{
    return self(p)->created && w == self(p)->width && h == self(p)->height;
}
bool CLAP_ABI guiSetParent(const clap_plugin* p, const clap_window* window)
{
    return self(p)->created && window && window->ptr;
}
bool CLAP_ABI guiSetTransient(const clap_plugin*, const clap_window*) { return false; }
void CLAP_ABI guiSuggestTitle(const clap_plugin*, const char*) {}
bool CLAP_ABI guiShow(const clap_plugin* p)
{
    self(p)->shown = self(p)->created;
    return true;
}
bool CLAP_ABI guiHide(const clap_plugin* p)
{
    self(p)->shown = false;
    return true;
}
const clap_plugin_gui kGui = {guiSupported, guiPreferred,    guiCreate,       guiDestroy, guiSetScale,
                              guiGetSize,   guiCanResize,    guiHints,        guiAdjust,  guiSetSize,
                              guiSetParent, guiSetTransient, guiSuggestTitle, guiShow,    guiHide};

void CLAP_ABI onTimer(const clap_plugin* p, clap_id)
{
    throwIfAsked(p);
    Plugin* s = self(p);
    if (!s->shown)
        return;
    ++s->ticks;
    if (s->ticks == 1) {
        s->push(CLAP_EVENT_PARAM_GESTURE_BEGIN, 0, 0);
        s->level.store(0.25);
        s->push(CLAP_EVENT_PARAM_VALUE, 0, 0.25);
        s->push(CLAP_EVENT_PARAM_GESTURE_END, 0, 0);
        if (auto params = s->hostExt<clap_host_params>(CLAP_EXT_PARAMS))
            params->request_flush(s->host);
    } else if (s->ticks == 2) {
        auto gui = s->hostExt<clap_host_gui>(CLAP_EXT_GUI);
        if (gui && gui->request_resize(s->host, 400, 250)) {
            s->width = 400;
            s->height = 250;
        }
    }
}
const clap_plugin_timer_support kTimer = {onTimer};

// ---- plugin ----
bool CLAP_ABI init(const clap_plugin*) { return true; }
void CLAP_ABI destroy(const clap_plugin* p) { delete self(p); }
bool CLAP_ABI activate(const clap_plugin*, double, uint32_t, uint32_t) { return true; }
void CLAP_ABI deactivate(const clap_plugin*) {}
bool CLAP_ABI startProcessing(const clap_plugin*) { return true; }
void CLAP_ABI stopProcessing(const clap_plugin*) {}
void CLAP_ABI reset(const clap_plugin*) {}
clap_process_status CLAP_ABI process(const clap_plugin* p, const clap_process* call)
{
    throwIfAsked(p);
    Plugin* s = self(p);
    if (const clap_event_transport* t = call->transport) {
        s->tempo = (t->flags & CLAP_TRANSPORT_HAS_TEMPO) ? t->tempo : 0.0;
        s->beats =
            (t->flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) ? double(t->song_pos_beats) / CLAP_BEATTIME_FACTOR : -1.0;
        s->playing = (t->flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
    }
    s->flushEdits(call->out_events);
    s->applyEvents(call->in_events);
    const float gain = static_cast<float>(s->level.load());
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t i = 0; i < call->frames_count; ++i)
            call->audio_outputs[0].data32[c][i] = call->audio_inputs[0].data32[c][i] * gain;
    return CLAP_PROCESS_CONTINUE;
}
const void* CLAP_ABI getExtension(const clap_plugin*, const char* id)
{
    if (!std::strcmp(id, CLAP_EXT_PARAMS))
        return &kParams;
    if (!std::strcmp(id, CLAP_EXT_AUDIO_PORTS))
        return &kPorts;
    if (!std::strcmp(id, CLAP_EXT_STATE))
        return &kState;
    if (!std::strcmp(id, CLAP_EXT_GUI))
        return &kGui;
    if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT))
        return &kTimer;
    return nullptr;
}
void CLAP_ABI onMainThread(const clap_plugin*) {}

uint32_t CLAP_ABI count(const clap_plugin_factory*) { return 1; }
const clap_plugin_descriptor* CLAP_ABI descriptor(const clap_plugin_factory*, uint32_t i)
{
    return i == 0 ? &kDescriptor : nullptr;
}
const clap_plugin* CLAP_ABI create(const clap_plugin_factory*, const clap_host* host, const char* id)
{
    if (!id || std::strcmp(id, kDescriptor.id) != 0)
        return nullptr;
    auto* s = new Plugin;
    s->host = host;
    s->clap = {&kDescriptor,   s,     init,    destroy,      activate,    deactivate, startProcessing,
               stopProcessing, reset, process, getExtension, onMainThread};
    return &s->clap;
}
const clap_plugin_factory kFactory = {count, descriptor, create};

bool CLAP_ABI entryInit(const char*) { return true; }
void CLAP_ABI entryDeinit() {}
const void* CLAP_ABI entryFactory(const char* id)
{
    return id && !std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) ? &kFactory : nullptr;
}

} // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry clap_entry = {CLAP_VERSION_INIT, entryInit, entryDeinit, entryFactory};
