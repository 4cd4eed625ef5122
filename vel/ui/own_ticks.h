#pragma once
// The editor's ticks where the host offers no timer: the window system's own timer on
// Windows, or a timer descriptor in the host's reactor ("clap.posix-fd-support") elsewhere.
// Without either an editor would never draw, so the gui extension offers none.
#include <cstdint>
#include <memory>

#include "vel/platform/main_thread_timer.h"
#include "vel/platform/timer_descriptor.h"

namespace vel {
class Plugin;
}

namespace vel::ui {

class OwnTicks {
public:
    using Tick = void (*)(Plugin& plugin);

    // [main-thread] Ticks every periodMs through `tick`; null when the system and the host
    // give no way to.
    static std::unique_ptr<OwnTicks> start(Plugin& plugin, uint32_t periodMs, Tick tick);
    ~OwnTicks();
    OwnTicks(const OwnTicks&) = delete;
    OwnTicks& operator=(const OwnTicks&) = delete;

    // [main-thread] The host's on_fd: the tick, when fd is ours. The tick may close the editor
    // and with it this object, so nothing follows it.
    void onFd(int fd);

private:
    OwnTicks(Plugin& plugin, Tick tick) : plugin_(plugin), tick_(tick) {}
    bool startDescriptor(uint32_t periodMs);

    Plugin& plugin_;
    Tick tick_;
    platform::MainThreadTimer timer_;
    platform::TimerDescriptor descriptor_;
    bool registered_ = false; // the descriptor is in the host's reactor
};

} // namespace vel::ui
