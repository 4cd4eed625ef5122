// The clap_host the wrapper shows the plug-in: what each of its calls does here (the tables
// themselves are filled by vel/clap/host_face.h); and the main thread's share of what the
// plug-in asks.
#include "vel/vst3_wrapper/wrapper.h"

#include <cstring>
#include <utility>

#include "vel/vst3/param_mapping.h"
#include "vel/vst3_wrapper/plug_view.h"

namespace vel::vst3 {

void Wrapper::fillHostRecord() { fillHostTables(host_, this, "vel VST3 wrapper"); }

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

void Wrapper::hostRequestRestart() { restartWanted_.store(true); }
void Wrapper::hostRequestCallback() { callbackWanted_.store(true); }

void Wrapper::hostParamsRescan(clap_param_rescan_flags flags)
{
    int32 restartFlags = 0;
    // The audio thread reads the parameter table: a new one is built only while nothing
    // processes, and the host hears of it then.
    if (flags & (CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO)) {
        infoRescanWanted_ |= flags & (CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO);
        if (!mayRebuildParams())
            flags &= ~(CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO);
        else
            restartFlags |= rebuildParams();
        if (flags & CLAP_PARAM_RESCAN_ALL) {
            restart(restartFlags);
            return;
        }
    }
    // A host reads every value after its own setState; telling it again inside that call
    // would only make it re-enter us.
    if ((flags & (CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT)) && !loadingState_)
        restartFlags |= kParamValuesChanged;
    if (restartFlags)
        restart(restartFlags);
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

void Wrapper::hostParamsRequestFlush() { flushWanted_.store(true); }

// [audio-thread] Told the host from the main thread.
void Wrapper::hostTailChanged() { tailChanged_.store(true); }

bool Wrapper::hostGuiRequestResize(uint32_t width, uint32_t height)
{
    return view_ && view_->requestResize(width, height);
}

} // namespace vel::vst3
