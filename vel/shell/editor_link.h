#pragma once
#include "vel/clap/clap.h"

namespace vel {

// The open editor window as the shell sees it; vel::ui::Window implements it.
class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    // [main-thread] The window asks the host to take the editor at zoom z (state load, menu):
    // true when the host accepted, and the window then shows z; false leaves it as it was.
    virtual bool takeZoom(double z) = 0;
    virtual void savedSizeChanged() = 0; // [main-thread] the saved logical size changed
    // [main-thread] The host closed the editor while the window was in its tick: it handles no
    // more events and goes once the tick has returned.
    virtual void retire() {}
};

// The editor layer's CLAP tables; the product's factory installs them. Without them the
// plug-in answers no "clap.gui" and no "clap.timer-support".
struct EditorLink {
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_timer_support* timerSupport = nullptr;
    // The editor layer's other extensions (the windowless editor for the framework's tools):
    // the table for an id, or null.
    const void* (*extension)(const char* id) = nullptr;
};

} // namespace vel
