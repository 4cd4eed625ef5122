// process and reset run on the audio thread: not one allocation, whatever the settings.
#include "path_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t n)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace hox::test {
namespace {

TEST(NoAllocation, ProcessAndResetAllocateNothing)
{
    std::mt19937 rng(5);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::vector<float> l(4096), r(4096), ol(4096), orr(4096);
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = static_cast<float>(uniform(-1.0, 1.0));
        r[i] = static_cast<float>(uniform(-1.0, 1.0));
    }
    Settings s;
    Rig rig(44100.0, s);

    counting = true;
    for (int call = 0; call < 5000; ++call) {
        s.gainDb = uniform(-60.0, 24.0);
        s.balance = uniform(-100.0, 100.0);
        s.width = uniform(0.0, 200.0);
        s.phaseLeft = rng() % 2;
        s.swap = rng() % 2;
        s.mono = rng() % 3;
        s.monoBelow = call % 7 == 0 ? uniform(20.0, 500.0) : s.monoBelow;
        s.dc = rng() % 2;
        const uint32_t frames = static_cast<uint32_t>(rng() % 1025);
        if (call % 2)
            rig.run(s, l.data(), r.data(), ol.data(), orr.data(), frames);
        else
            rig.run(s, ol.data(), orr.data(), ol.data(), orr.data(), frames);
        if (call % 1000 == 999)
            rig.path.reset(s.targets());
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);

    // The counter itself works.
    counting = true;
    auto* probe = new std::vector<int>(3);
    counting = false;
    delete probe;
    EXPECT_GT(allocations.load(), 0);
}

} // namespace
} // namespace hox::test
