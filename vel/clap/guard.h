#pragma once
#include "vel/clap/abi.h"

namespace vel {

// The one idiom at a C ABI edge: `body` runs, and an exception that escapes it (out of memory,
// or one thrown by the plug-in) turns into `failure` instead of unwinding into the caller. The
// CLAP tables below are made of it; the VST3 wrapper runs each method's body through it.
template <typename R, typename F> R guarded(R failure, F&& body) noexcept
{
    try {
        return static_cast<F&&>(body)();
    } catch (...) {
        return failure;
    }
}

// The same for a body that returns nothing: an exception that escapes it is dropped.
template <typename F> void guarded(F&& body) noexcept
{
    try {
        static_cast<F&&>(body)();
    } catch (...) {}
}

namespace detail {

template <auto Body, auto... Failure> struct Guarded;

template <typename R, typename... Args, R (*Body)(Args...), auto Failure> struct Guarded<Body, Failure> {
    static R CLAP_ABI call(Args... args) noexcept
    {
        return guarded(static_cast<R>(Failure), [&] { return Body(args...); });
    }
};

template <typename... Args, void (*Body)(Args...)> struct Guarded<Body> {
    static void CLAP_ABI call(Args... args) noexcept
    {
        guarded([&] { Body(args...); });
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
