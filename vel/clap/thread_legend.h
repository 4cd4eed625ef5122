#pragma once
// The thread legend: the one vocabulary for which thread may call what, CLAP's own. Every
// function a host calls, every hook a product supplies and every public operation of vel/
// carries one of these tags in a comment beside it (a class whose operations all share one
// says so once, above it):
//
//   [main-thread]            the host's main thread only: creation, activation, parameter info,
//                            state, presets, history, the editor and its timer.
//   [main-thread & active]   the main thread, between activate and deactivate.
//   [main-thread & !active]  the main thread, while not active (activate itself).
//   [audio-thread]           the thread the host processes on; there is one at a time, and it may
//                            be a different OS thread from one block to the next. Real-time rules:
//                            no allocation, no lock, no system call, no exception.
//   [audio-thread & active]  the audio thread, between activate and deactivate (process, reset).
//   [active ? audio-thread : main-thread]
//                            the audio thread while active, the main thread otherwise (the
//                            params flush).
//   [thread-safe]            any thread, also at the same time as the others; since that includes
//                            the audio thread, the real-time rules hold too.
//
// No folder has a default: a tag is written beside the operation, once above its class
// ("[main-thread] every operation."), or once above a run of free functions and plain types
// ("[main-thread] everything below."). An operation that its class's tag does not fit, such as
// one the audio thread also calls, carries its own tag beside it.
//
// Where the host offers "clap.thread-check", builds with VEL_THREAD_CHECK (debug builds and
// builds with the tests) check the tag of each CLAP entry point at run time
// (vel/shell/thread_check.h): a call from the wrong thread is reported and refused.

namespace vel {

// The tags of the CLAP entry points as values, for that check.
enum class ThreadRule {
    MainThread,         // [main-thread]
    MainThreadActive,   // [main-thread & active]
    MainThreadInactive, // [main-thread & !active]
    AudioThreadActive,  // [audio-thread & active]
    FlushThread,        // [active ? audio-thread : main-thread]
    ThreadSafe,         // [thread-safe]
};

} // namespace vel
