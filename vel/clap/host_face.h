#pragma once
// The clap_host a wrapper shows the plug-in it wraps, filled in one place: every slot of the host
// record and its extension tables is a guarded trampoline into a member function of the Owner
// (the wrapper), so a wrapper writes only what differs, its name and each behaviour. Nothing
// thrown in the wrapper unwinds into the plug-in: a bool slot fails as false, get_extension as
// null, a void one drops it.
//
// The Owner declares `friend struct vel::HostFace<Owner>;` and inherits HostCallDefaults
// privately: it declares only the calls it answers, under the same names, and hides the
// default with its own.
#include <cstddef>
#include <type_traits>

#include "vel/clap/guard.h"
#include "vel/clap/host_tables.h"

namespace vel {

// What a wrapper does not answer: nothing happens, and the plug-in hears no where it asks.
class HostCallDefaults {
protected:
    void hostRequestRestart() {}                                    // [thread-safe]
    void hostRequestProcess() {}                                    // [thread-safe]
    void hostRequestCallback() {}                                   // [thread-safe]
    void hostParamsRescan(clap_param_rescan_flags) {}               // [main-thread]
    void hostParamsClear(clap_id, clap_param_clear_flags) {}        // [main-thread]
    void hostParamsRequestFlush() {}                                // [thread-safe]
    void hostLatencyChanged() {}                                    // [main-thread]
    void hostTailChanged() {}                                       // [audio-thread]
    void hostStateMarkDirty() {}                                    // [main-thread]
    void hostGuiResizeHintsChanged() {}                             // [thread-safe]
    bool hostGuiRequestResize(uint32_t, uint32_t) { return false; } // [thread-safe]
    bool hostGuiRequestShow() { return false; }                     // [thread-safe]
    bool hostGuiRequestHide() { return false; }                     // [thread-safe]
    void hostGuiClosed(bool) {}                                     // [thread-safe]
    bool hostRegisterTimer(uint32_t, clap_id*) { return false; }    // [main-thread]
    bool hostUnregisterTimer(clap_id) { return false; }             // [main-thread]
};

template <typename Owner> struct HostFace {
    // [thread-safe] The tables the host record sits in: it is their first member.
    static const void* getExtension(const clap_host* host, const char* id)
    {
        return reinterpret_cast<const HostTables*>(host)->extension(id);
    }

    static Owner* self(const clap_host* host) { return static_cast<Owner*>(host->host_data); }

    // Each call below comes on the thread its member in HostCallDefaults is tagged with.
    static void requestRestart(const clap_host* host) { self(host)->hostRequestRestart(); }
    static void requestProcess(const clap_host* host) { self(host)->hostRequestProcess(); }
    static void requestCallback(const clap_host* host) { self(host)->hostRequestCallback(); }

    static void paramsRescan(const clap_host* host, clap_param_rescan_flags flags)
    {
        self(host)->hostParamsRescan(flags);
    }
    static void paramsClear(const clap_host* host, clap_id id, clap_param_clear_flags flags)
    {
        self(host)->hostParamsClear(id, flags);
    }
    static void paramsRequestFlush(const clap_host* host) { self(host)->hostParamsRequestFlush(); }

    static void latencyChanged(const clap_host* host) { self(host)->hostLatencyChanged(); }
    static void tailChanged(const clap_host* host) { self(host)->hostTailChanged(); }
    static void stateMarkDirty(const clap_host* host) { self(host)->hostStateMarkDirty(); }

    static void guiResizeHintsChanged(const clap_host* host) { self(host)->hostGuiResizeHintsChanged(); }
    static bool guiRequestResize(const clap_host* host, uint32_t width, uint32_t height)
    {
        return self(host)->hostGuiRequestResize(width, height);
    }
    static bool guiRequestShow(const clap_host* host) { return self(host)->hostGuiRequestShow(); }
    static bool guiRequestHide(const clap_host* host) { return self(host)->hostGuiRequestHide(); }
    static void guiClosed(const clap_host* host, bool wasDestroyed) { self(host)->hostGuiClosed(wasDestroyed); }

    static bool registerTimer(const clap_host* host, uint32_t periodMs, clap_id* timerId)
    {
        return self(host)->hostRegisterTimer(periodMs, timerId);
    }
    static bool unregisterTimer(const clap_host* host, clap_id timerId)
    {
        return self(host)->hostUnregisterTimer(timerId);
    }
};

// [main-thread] Fills `tables` as the host `name` (by vel) shows itself to a plug-in, every call
// landing in `owner`.
template <typename Owner> void fillHostTables(HostTables& tables, Owner* owner, const char* name)
{
    // getExtension finds the tables from the host record's address.
    static_assert(std::is_standard_layout_v<HostTables> && offsetof(HostTables, host) == 0);
    using F = HostFace<Owner>;
    tables.host = {CLAP_VERSION_INIT,
                   owner,
                   name,
                   "vel",
                   "",
                   "1.0.0",
                   guard<&F::getExtension, nullptr>,
                   guard<&F::requestRestart>,
                   guard<&F::requestProcess>,
                   guard<&F::requestCallback>};
    tables.params = {guard<&F::paramsRescan>, guard<&F::paramsClear>, guard<&F::paramsRequestFlush>};
    tables.latency = {guard<&F::latencyChanged>};
    tables.tail = {guard<&F::tailChanged>};
    tables.state = {guard<&F::stateMarkDirty>};
    tables.gui = {guard<&F::guiResizeHintsChanged>, guard<&F::guiRequestResize, false>,
                  guard<&F::guiRequestShow, false>, guard<&F::guiRequestHide, false>, guard<&F::guiClosed>};
    tables.timers = {guard<&F::registerTimer, false>, guard<&F::unregisterTimer, false>};
}

} // namespace vel
