#pragma once
#include <cstdint>
#include <memory>

#include "vel/clap/host.h"
#include "vel/shell/editor_link.h"

namespace vel {

// Where the open editor window lives, all [main-thread]: the window (none while the editor is
// closed), the host timer that ticks it, and the window a re-entering host closed or replaced
// from inside the window's own tick, kept until that tick returns. The editor layer creates and
// destroys the window through it; the shell only forwards zoom and size changes.
class EditorSlot {
public:
    explicit EditorSlot(const clap_host* host) : host_(host) {}
    ~EditorSlot() { close(); }
    EditorSlot(const EditorSlot&) = delete;
    EditorSlot& operator=(const EditorSlot&) = delete;

    EditorWindow* window() const { return window_.get(); }
    // The open window becomes `next` (null: none). The window being ticked is kept until its tick
    // returns, as the host may close or replace the editor from inside a call the tick makes to it.
    void replace(std::unique_ptr<EditorWindow> next);
    // Closes the editor as the GUI destroy callback does: the timer is unregistered when the host
    // offers timer support, then the window goes.
    void close();

    // The host timer of the open editor; all ones when none is registered.
    uint32_t timerId() const { return timerId_; }
    void setTimerId(uint32_t id) { timerId_ = id; }

    // Runs the open window's tick, safe against a host that closes or replaces it meanwhile.
    void tick();
    // A host that runs its timers or callbacks from inside a call the tick made to it finds the
    // plug-in busy: those wait for the next tick.
    bool busy() const { return busyWindow_ != nullptr; }

    // The open window asks the host to take the editor at zoom z: false when it refused; true
    // with no window open.
    bool takeZoom(double z) { return !window_ || window_->takeZoom(z); }
    void savedSizeChanged();

private:
    const clap_host* host_;
    std::unique_ptr<EditorWindow> window_;
    uint32_t timerId_ = UINT32_MAX;
    EditorWindow* busyWindow_ = nullptr; // the window inside its tick
    std::unique_ptr<EditorWindow> retiredWindow_;
};

} // namespace vel
