#pragma once
#include <cstdint>

namespace vel::platform {

// A file descriptor that becomes readable once every period (Linux's timerfd), for plug-in
// code that ticks in a host's descriptor reactor when the host offers no timer. Where the
// system has none, open() returns false. [main-thread]
class TimerDescriptor {
public:
    TimerDescriptor() = default;
    ~TimerDescriptor() { close(); }
    TimerDescriptor(const TimerDescriptor&) = delete;
    TimerDescriptor& operator=(const TimerDescriptor&) = delete;

    bool open(uint32_t periodMs);
    void close();
    int fd() const { return fd_; }
    // Takes the expirations that made it readable, so that a level-triggered reactor calls
    // again only at the next one.
    void drain();

private:
    int fd_ = -1;
};

} // namespace vel::platform
