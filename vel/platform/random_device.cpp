#include "vel/platform/random_device.h"

#include <atomic>
#include <chrono>

#ifdef _WIN32
#include "vel/platform/windows_api.h"
#include <bcrypt.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/random.h>
#endif
#endif

namespace vel::platform {

namespace {

bool fromDevice(uint32_t& out)
{
#ifdef _WIN32
    return BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&out), sizeof out, BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
#else
#if defined(__linux__)
    for (;;) {
        ssize_t got = ::getrandom(&out, sizeof out, 0);
        if (got == static_cast<ssize_t>(sizeof out))
            return true;
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
#endif
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t got = ::read(fd, &out, sizeof out);
    ::close(fd);
    return got == static_cast<ssize_t>(sizeof out);
#endif
}

} // namespace

uint32_t randomSeed()
{
    uint32_t value = 0;
    if (fromDevice(value))
        return value;
    // A stand-in that still differs from call to call: the clock and a counter, well mixed.
    static std::atomic<uint64_t> counter{0};
    uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) +
                 0x9E3779B97F4A7C15ull * (counter.fetch_add(1, std::memory_order_relaxed) + 1);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<uint32_t>(x);
}

} // namespace vel::platform
