#include "vel/platform/timer_descriptor.h"

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace vel::platform {

bool TimerDescriptor::open(uint32_t periodMs)
{
    close();
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        return false;
    itimerspec spec{};
    spec.it_interval.tv_sec = periodMs / 1000;
    spec.it_interval.tv_nsec = static_cast<long>(periodMs % 1000) * 1000000L;
    spec.it_value = spec.it_interval;
    if (timerfd_settime(fd_, 0, &spec, nullptr) != 0) {
        close();
        return false;
    }
    return true;
}

void TimerDescriptor::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void TimerDescriptor::drain()
{
    uint64_t expirations = 0;
    if (fd_ >= 0 && ::read(fd_, &expirations, sizeof expirations) < 0)
        return; // not due yet (non-blocking): nothing to take
}

} // namespace vel::platform
#else
namespace vel::platform {
bool TimerDescriptor::open(uint32_t) { return false; }
void TimerDescriptor::close() { fd_ = -1; }
void TimerDescriptor::drain() {}
} // namespace vel::platform
#endif
