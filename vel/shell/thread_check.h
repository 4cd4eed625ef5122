#pragma once
// The run-time side of the thread legend (vel/clap/thread_legend.h): each CLAP entry point of
// the plug-in is guarded with its tag, and where the host offers "clap.thread-check", a build
// with VEL_THREAD_CHECK asks it on every call. A host that calls from the wrong thread is told
// so once per entry point (through "clap.log", else on stderr) and the call is refused with the
// entry point's failure value, instead of running main-thread code on the audio thread.
#include <atomic>

#include "vel/clap/clap.h"
#include "vel/clap/guard.h"
#include "vel/clap/thread_legend.h"

namespace vel {

#ifdef VEL_THREAD_CHECK
inline constexpr bool kThreadChecks = true;
#else
inline constexpr bool kThreadChecks = false;
#endif

// What the plug-in knows of the host's thread check.
class ThreadCheck {
public:
    // [main-thread] From init: the host's thread check and log, when it offers them.
    void attach(const clap_host* host);
    // [thread-safe] Whether the calling thread fits rule; active: the plug-in is active. True
    // where the host offers no check.
    bool fits(ThreadRule rule, bool active) const;
    // [thread-safe] Tells the host that it called `where` against rule.
    void report(ThreadRule rule, const char* where) const;

private:
    const clap_host* host_ = nullptr;
    const clap_host_thread_check* check_ = nullptr;
    const clap_host_log* log_ = nullptr;
};

// The tag as the legend writes it.
const char* threadTag(ThreadRule rule);

namespace detail {

// [thread-safe] The check for the plug-in behind `plugin`; where: the entry point's signature,
// for the report; told: whether this entry point has reported already.
bool threadFits(const clap_plugin* plugin, ThreadRule rule, const char* where, std::atomic<bool>& told);

template <ThreadRule Rule, auto Body, auto... Failure> struct OnThread;

template <ThreadRule Rule, typename R, typename... Args, R (*Body)(const clap_plugin*, Args...), auto Failure>
struct OnThread<Rule, Body, Failure> {
    static R call(const clap_plugin* plugin, Args... args)
    {
        if constexpr (kThreadChecks && Rule != ThreadRule::ThreadSafe) {
            static std::atomic<bool> told{false};
            if (!threadFits(plugin, Rule, __PRETTY_FUNCTION__, told))
                return static_cast<R>(Failure);
        }
        return Body(plugin, args...);
    }
};

template <ThreadRule Rule, typename... Args, void (*Body)(const clap_plugin*, Args...)> struct OnThread<Rule, Body> {
    static void call(const clap_plugin* plugin, Args... args)
    {
        if constexpr (kThreadChecks && Rule != ThreadRule::ThreadSafe) {
            static std::atomic<bool> told{false};
            if (!threadFits(plugin, Rule, __PRETTY_FUNCTION__, told))
                return;
        }
        Body(plugin, args...);
    }
};

} // namespace detail

// What the host gets to call in place of Body, a plug-in callback tagged Rule: the guard of
// vel/clap/guard.h, and in checked builds the thread check first.
template <ThreadRule Rule, auto Body, auto... Failure> inline constexpr auto guardOn =
    guard<&detail::OnThread<Rule, Body, Failure...>::call, Failure...>;

} // namespace vel
