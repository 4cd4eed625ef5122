#pragma once
#include <cstdint>
#include <string_view>

#include "vel/clap/clap.h"

namespace vel {

namespace platform {
struct ViewEvent;
}

// The open editor window as the shell and the "clap.gui" callbacks see it, all [main-thread];
// vel::ui::Window implements it.
class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    // The window asks the host to take the editor at zoom z (state load, menu): true when the
    // host accepted, and the window then shows z; false leaves it as it was.
    virtual bool takeZoom(double z) = 0;
    virtual void savedSizeChanged() = 0; // the saved logical size changed
    // One tick of the host's timer: the window's events, and a frame when something changed.
    virtual void tick() {}
    // The host's side of "clap.gui": its parent window, visibility and size in pixels. A window
    // that shows nothing (a test's) has none of them.
    virtual bool setParent(uintptr_t parent) { return (void)parent, false; }
    virtual void show() {}
    virtual void hide() {}
    virtual int pixelWidth() const { return 0; }
    virtual int pixelHeight() const { return 0; }
    virtual void adjustSize(uint32_t& width, uint32_t& height) const { (void)width, (void)height; }
    virtual bool setSize(uint32_t width, uint32_t height) { return (void)width, (void)height, false; }
    // A key a host hands over itself, with the character it types: true when the editor used it.
    virtual bool hostKey(const platform::ViewEvent& key, std::string_view typed)
    {
        return (void)key, (void)typed, false;
    }
    // The editor's own timer descriptor is ready (a host without timer support).
    virtual void ownTimerReady(int fd) { (void)fd; }
    // [main-thread] The host closed the editor while the window was in its tick: it handles no
    // more events and goes once the tick has returned.
    virtual void retire() {}
};

// The editor layer's CLAP tables; the product record names them. Without them the
// plug-in answers no "clap.gui" and no "clap.timer-support".
struct EditorLink {
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_timer_support* timerSupport = nullptr;
    // The editor layer's other extensions (the windowless editor for the framework's tools):
    // the table for an id, or null.
    const void* (*extension)(const char* id) = nullptr;
};

} // namespace vel
