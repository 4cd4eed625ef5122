#pragma once
#include <cstdint>

namespace vel::platform {

// A repeating timer on the calling (main) thread's message loop, for plug-in code whose host
// offers no timer of its own (Windows): any number of them, through a message-only window of
// the module's own. Where the platform has no such loop (Linux, where the host's run loop is
// used), start() returns false.
// [main-thread] every operation.
class MainThreadTimer {
public:
    using Callback = void (*)(void* context);
    MainThreadTimer() = default;
    ~MainThreadTimer() { stop(); }
    MainThreadTimer(const MainThreadTimer&) = delete;
    MainThreadTimer& operator=(const MainThreadTimer&) = delete;

    bool start(uint32_t periodMs, Callback callback, void* context);
    void stop();
    bool running() const { return id_ != 0; }

private:
    uintptr_t id_ = 0;
};

} // namespace vel::platform
