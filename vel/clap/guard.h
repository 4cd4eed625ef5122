#pragma once
#include "vel/clap/abi.h"

namespace vel {

namespace detail {

template <auto Body, auto... Failure> struct Guarded;

template <typename R, typename... Args, R (*Body)(Args...), auto Failure> struct Guarded<Body, Failure> {
    static R CLAP_ABI call(Args... args) noexcept
    {
        try {
            return Body(args...);
        } catch (...) {
            return static_cast<R>(Failure);
        }
    }
};

template <typename... Args, void (*Body)(Args...)> struct Guarded<Body> {
    static void CLAP_ABI call(Args... args) noexcept
    {
        try {
            Body(args...);
        } catch (...) {}
    }
};

} // namespace detail

// What the host gets to call in place of Body: the same signature, noexcept, and an exception
// that escapes Body (out of memory, or one thrown by an effect's virtual operation) turns into
// Failure instead of unwinding into the host; a void Body takes no Failure and drops it. Every
// function in a table handed to a host goes through here. The path without an exception costs
// nothing, so audio-thread callbacks use it too.
template <auto Body, auto... Failure> inline constexpr auto guard = &detail::Guarded<Body, Failure...>::call;

} // namespace vel
