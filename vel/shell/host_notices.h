#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "vel/clap/host.h"
#include "vel/core/edit_queue.h"
#include "vel/core/params.h"
#include "vel/shell/session_hooks.h"

namespace vel {

// What the plug-in tells the host on its own: that values or value texts changed, that the state
// wants saving, and, for a host that takes no edits while it is stopped, the editor's values.
//
// Every notice waits for the host's next main-thread callback (on_main_thread, or the editor's
// timer): a host may answer a rescan by rebuilding its parameter list and windows, and must not
// be made to do so from inside its own call into the plug-in (a state load) or from inside the
// editor's event dispatch, which would go on in objects the host just freed.
class HostNotices {
public:
    // The texts as the host reads them first come from the plain definitions: the effect's
    // displayDef is not there yet while the plug-in is being made.
    HostNotices(const clap_host* host, const Params& params, const SessionHooks& effect);

    // [main-thread] Values were replaced (state, preset, history): the host reads them anew, and
    // the value texts too when a mapping from value to text changed.
    void rescanValues();
    // [thread-safe] A stepped parameter changed (such as a switch that changes Gain's texts):
    // the host reads the texts anew if a mapping really changed.
    void textsMayHaveChanged();
    // [main-thread] The setting changed outside the host's sight: it marks its project modified.
    void markStateDirty();
    // [main-thread] An editor edit was queued: the host is asked to flush.
    void editQueued();
    // [thread-safe] process or the params flush took the queued edits.
    void editsTaken() { hostTakes_.fetch_add(1, std::memory_order_relaxed); }

    // [main-thread] on_main_thread: the notices asked for since the last one.
    void onMainThread();
    // [main-thread] Each tick of the open editor's timer: the waiting notices, and the values
    // of edits a host takes no events for while it neither processes nor flushes.
    void onEditorTimer(const EditQueue& edits);

private:
    enum Notice : uint32_t { kNoticeValues = 1, kNoticeTexts = 2, kNoticeDirty = 4 };
    // The editor's edits against what the host took of them, for hosts that take nothing while
    // stopped; all [main-thread] but the takes.
    struct CatchUp {
        uint32_t takesSeen = 0;
        uint32_t idleTicks = 0;
        uint64_t pushes = 0;
        uint64_t pushesTold = 0;
        bool told = false;
    };

    void post(Notice notice); // [thread-safe]
    bool takeChangedTextMappings();

    const clap_host* host_;
    const Params& params_;
    const SessionHooks& effect_;
    std::atomic<uint32_t> notices_{0};    // Notice bits waiting for the main thread
    std::vector<TextMapping> textsShown_; // the mappings as the host last read the texts
    std::atomic<uint32_t> hostTakes_{0};  // process and flush calls, counted as they take edits
    CatchUp catchUp_;
};

} // namespace vel
