#include "vel/shell/thread_check.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "vel/shell/plugin.h"

namespace vel {
namespace {

// The entry point's name out of the guard's signature ("... Body)(...) = vel::{anonymous}::
// pluginActivate; ..."), or the whole signature where the compiler writes it otherwise.
std::string_view entryName(std::string_view signature)
{
    const size_t body = signature.find("Body)");
    if (body == std::string_view::npos)
        return signature;
    const size_t start = signature.find(" = ", body);
    if (start == std::string_view::npos)
        return signature;
    const size_t end = signature.find_first_of(";]", start);
    return signature.substr(start + 3, end == std::string_view::npos ? std::string_view::npos : end - start - 3);
}

} // namespace

void ThreadCheck::attach(const clap_host* host)
{
    host_ = host;
    check_ = nullptr;
    log_ = nullptr;
    if (!kThreadChecks || !host || !host->get_extension)
        return;
    auto* check = static_cast<const clap_host_thread_check*>(host->get_extension(host, CLAP_EXT_THREAD_CHECK));
    if (check && check->is_main_thread && check->is_audio_thread)
        check_ = check;
    auto* log = static_cast<const clap_host_log*>(host->get_extension(host, CLAP_EXT_LOG));
    if (log && log->log)
        log_ = log;
}

bool ThreadCheck::fits(ThreadRule rule, bool active) const
{
    if (!check_)
        return true;
    switch (rule) {
    case ThreadRule::MainThread:
        return check_->is_main_thread(host_);
    case ThreadRule::MainThreadActive:
        return active && check_->is_main_thread(host_);
    case ThreadRule::MainThreadInactive:
        return !active && check_->is_main_thread(host_);
    case ThreadRule::AudioThreadActive:
        return active && check_->is_audio_thread(host_);
    case ThreadRule::FlushThread:
        return active ? check_->is_audio_thread(host_) : check_->is_main_thread(host_);
    case ThreadRule::ThreadSafe:
        return true;
    }
    return true;
}

void ThreadCheck::report(ThreadRule rule, const char* where) const
{
    // Only on a host's fault, and once per entry point: the allocation here never meets a
    // well-behaved host's audio thread.
    const std::string message =
        std::string(entryName(where)) + " was called against its rule " + threadTag(rule) + "; the call was refused";
    if (log_)
        log_->log(host_, CLAP_LOG_HOST_MISBEHAVING, message.c_str());
    else
        std::fprintf(stderr, "vel: host misbehaving: %s\n", message.c_str());
}

const char* threadTag(ThreadRule rule)
{
    // In the order of ThreadRule.
    static constexpr const char* kTags[] = {"[main-thread]",
                                            "[main-thread & active]",
                                            "[main-thread & !active]",
                                            "[audio-thread & active]",
                                            "[active ? audio-thread : main-thread]",
                                            "[thread-safe]"};
    static_assert(std::size(kTags) == size_t(ThreadRule::ThreadSafe) + 1);
    return kTags[size_t(rule)];
}

namespace detail {

bool threadFits(const clap_plugin* plugin, ThreadRule rule, const char* where, std::atomic<bool>& told)
{
    const ClapFace& face = Plugin::from(plugin)->face();
    const ThreadCheck& check = face.threadCheck();
    if (check.fits(rule, face.isActive()))
        return true;
    if (!told.exchange(true, std::memory_order_relaxed))
        check.report(rule, where);
    return false;
}

} // namespace detail
} // namespace vel
