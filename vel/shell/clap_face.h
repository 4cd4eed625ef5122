#pragma once
#include "vel/clap/clap.h"
#include "vel/shell/thread_check.h"

namespace vel {

class Plugin;

// The plug-in as a CLAP host sees it: the clap_plugin record the host holds (its plugin_data
// points back to the Plugin, the one way back: Plugin::from), the lifecycle callbacks, and
// get_extension over the extension tables (one file each, extensions.h) and the editor layer's.
// Each callback is guarded with its thread (thread_check.h).
class ClapFace {
public:
    ClapFace(Plugin& owner, const clap_plugin_descriptor* descriptor);
    ClapFace(const ClapFace&) = delete;
    ClapFace& operator=(const ClapFace&) = delete;

    const clap_plugin* record() const { return &record_; }
    // [main-thread] init: the host's thread check, looked up once.
    void attachThreadCheck(const clap_host* host) { threadCheck_.attach(host); }
    const ThreadCheck& threadCheck() const { return threadCheck_; }
    // [thread-safe] Between activate and deactivate (changed only while the host runs neither
    // thread's other calls).
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; } // [main-thread]
    // [main-thread] "clap.render": realtime or offline; false, with the mode kept, for any other.
    bool setRenderMode(clap_plugin_render_mode mode);
    clap_plugin_render_mode renderMode() const { return renderMode_; }

private:
    clap_plugin record_;
    ThreadCheck threadCheck_;
    bool active_ = false;
    clap_plugin_render_mode renderMode_ = CLAP_RENDER_REALTIME;
};

} // namespace vel
