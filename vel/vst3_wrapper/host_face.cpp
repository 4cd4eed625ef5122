// The clap_host the wrapper shows the plug-in: the host record and its extension tables, filled
// in one place, every slot through the guard of the CLAP side; and the main thread's share of
// what the plug-in asks.
#include "vel/vst3_wrapper/wrapper.h"

#include <cstring>
#include <utility>

#include "vel/clap/guard.h"
#include "vel/vst3/param_mapping.h"
#include "vel/vst3_wrapper/plug_view.h"

namespace vel::vst3 {

// Every slot the plug-in may call goes through the guard of the CLAP side: nothing thrown in the
// wrapper unwinds into the plug-in.
void Wrapper::fillHostRecord()
{
    host_.host = {CLAP_VERSION_INIT,
                  this,
                  "vel VST3 wrapper",
                  "vel",
                  "",
                  "1.0.0",
                  guard<&hostGetExtension, nullptr>,
                  guard<&hostRequestRestart>,
                  guard<&hostRequestProcess>,
                  guard<&hostRequestCallback>};
    host_.params = {guard<&hostParamsRescan>, guard<&hostParamsClear>, guard<&hostParamsRequestFlush>};
    host_.latency = {guard<&hostLatencyChanged>};
    host_.tail = {guard<&hostTailChanged>};
    host_.state = {guard<&hostStateMarkDirty>};
    host_.gui = {guard<&hostGuiResizeHintsChanged>, guard<&hostGuiRequestResize, false>,
                 guard<&hostGuiRequestShow, false>, guard<&hostGuiRequestHide, false>, guard<&hostGuiClosed>};
    host_.timers = {guard<&hostRegisterTimer, false>, guard<&hostUnregisterTimer, false>};
}

// ---- The main thread's share -----------------------------------------------------------------

void Wrapper::restart(int32 flags)
{
    if (handler_)
        handler_->restartComponent(flags);
}

void Wrapper::deliverEdits()
{
    EditEvent edit;
    while (edits_.pop(edit)) {
        if (!handler_)
            continue;
        switch (edit.kind) {
        case EditEvent::GestureBegin:
            handler_->beginEdit(edit.paramId);
            break;
        case EditEvent::Value:
            if (const clap_param_info* info = paramTable_.find(edit.paramId))
                handler_->performEdit(edit.paramId, toNormalized(*info, edit.value));
            break;
        case EditEvent::GestureEnd:
            handler_->endEdit(edit.paramId);
            break;
        }
    }
}

void Wrapper::serviceMainThread()
{
    if (!plugin_)
        return;
    if (flushWanted_.exchange(false) || hostValues_.pending())
        flushOnMainThread(); // otherwise the next process call hands the plug-in's edits over
    deliverEdits();
    if (infoRescanWanted_ && mayRebuildParams())
        restart(rebuildParams());
    // VST3 has no notice of its own for the tail: the latency's restart has the host
    // deactivate and activate the plug-in, and read its processing figures, the tail among
    // them, anew.
    if (restartWanted_.exchange(false) | tailChanged_.exchange(false))
        restart(kLatencyChanged);
    if (callbackWanted_.exchange(false))
        plugin_->on_main_thread(plugin_);
}

// ---- The host as the plug-in sees it ---------------------------------------------------------

const void* Wrapper::hostGetExtension(const clap_host* host, const char* id) { return self(host)->host_.extension(id); }

void Wrapper::hostRequestRestart(const clap_host* host) { self(host)->restartWanted_.store(true); }
void Wrapper::hostRequestProcess(const clap_host*) {}
void Wrapper::hostRequestCallback(const clap_host* host) { self(host)->callbackWanted_.store(true); }

void Wrapper::hostParamsRescan(const clap_host* host, clap_param_rescan_flags flags)
{
    Wrapper* w = self(host);
    int32 restartFlags = 0;
    // The audio thread reads the parameter table: a new one is built only while nothing
    // processes, and the host hears of it then.
    if (flags & (CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO)) {
        w->infoRescanWanted_ |= flags & (CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO);
        if (!w->mayRebuildParams())
            flags &= ~(CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO);
        else
            restartFlags |= w->rebuildParams();
        if (flags & CLAP_PARAM_RESCAN_ALL) {
            w->restart(restartFlags);
            return;
        }
    }
    // A host reads every value after its own setState; telling it again inside that call
    // would only make it re-enter us.
    if ((flags & (CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT)) && !w->loadingState_)
        restartFlags |= kParamValuesChanged;
    if (restartFlags)
        w->restart(restartFlags);
}

bool Wrapper::mayRebuildParams() const { return !active_ || !processing_.load(); }

// The table read again for the rescans that waited; the restart flags that tell the host.
int32 Wrapper::rebuildParams()
{
    const uint32_t wanted = std::exchange(infoRescanWanted_, 0u);
    if (!wanted)
        return 0;
    readParams();
    return (wanted & CLAP_PARAM_RESCAN_ALL) ? kReloadComponent : kParamTitlesChanged;
}

void Wrapper::hostParamsClear(const clap_host*, clap_id, clap_param_clear_flags) {}
void Wrapper::hostParamsRequestFlush(const clap_host* host) { self(host)->flushWanted_.store(true); }

void Wrapper::hostLatencyChanged(const clap_host*)
{
    // Read by setActive, which compares it with what the host was told.
}

// [audio-thread] Told the host from the main thread.
void Wrapper::hostTailChanged(const clap_host* host) { self(host)->tailChanged_.store(true); }

void Wrapper::hostStateMarkDirty(const clap_host*) {}
void Wrapper::hostGuiResizeHintsChanged(const clap_host*) {}

bool Wrapper::hostGuiRequestResize(const clap_host* host, uint32_t width, uint32_t height)
{
    Wrapper* w = self(host);
    return w->view_ && w->view_->requestResize(width, height);
}

bool Wrapper::hostGuiRequestShow(const clap_host*) { return false; }
bool Wrapper::hostGuiRequestHide(const clap_host*) { return false; }
void Wrapper::hostGuiClosed(const clap_host*, bool) {}

} // namespace vel::vst3
