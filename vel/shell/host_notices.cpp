// Why each notice waits for the host's next main-thread callback: host_notices.h.
#include "vel/shell/host_notices.h"

#include "vel/clap/clap.h"
#include "vel/shell/host_extension.h"

namespace vel {
namespace {

// Ticks of the editor's timer (16 ms each) that a host may take to process or flush before its
// view of the editor's edits is brought up to date another way: longer than any audio block.
constexpr uint32_t kIdleTicksBeforeCatchUp = 16;

} // namespace

HostNotices::HostNotices(const clap_host* host, const Params& params, const SessionHooks& effect)
    : host_(host), params_(params), effect_(effect)
{
    textsShown_.reserve(params_.count());
    for (const ParamDef& def : params_.defs())
        textsShown_.push_back(TextMapping::of(def));
}

void HostNotices::post(Notice notice)
{
    // The host is asked to call back only once until it has done so.
    if (notices_.fetch_or(notice, std::memory_order_acq_rel) == 0 && host_ && host_->request_callback)
        host_->request_callback(host_);
}

void HostNotices::rescanValues() { post(kNoticeValues); }

void HostNotices::textsMayHaveChanged() { post(kNoticeTexts); }

void HostNotices::markStateDirty() { post(kNoticeDirty); }

void HostNotices::editQueued()
{
    ++catchUp_.pushes;
    if (auto* hostParams = hostExtension<clap_host_params>(host_, CLAP_EXT_PARAMS);
        hostParams && hostParams->request_flush)
        hostParams->request_flush(host_);
}

bool HostNotices::takeChangedTextMappings()
{
    bool changed = false;
    for (uint32_t i = 0; i < params_.count(); ++i) {
        const TextMapping now = TextMapping::of(effect_.displayDef(params_.defs()[i]));
        if (!(now == textsShown_[i])) {
            textsShown_[i] = now;
            changed = true;
        }
    }
    return changed;
}

void HostNotices::onMainThread()
{
    const uint32_t due = notices_.exchange(0, std::memory_order_acq_rel);
    if (due & (kNoticeValues | kNoticeTexts)) {
        // A value-to-text mapping that really changed (a switch that caps Gain's range) is told
        // together with the values: a host that rebuilds its list on a text rescan then reads
        // the values anew instead of starting from the defaults.
        uint32_t flags = (due & kNoticeValues) ? CLAP_PARAM_RESCAN_VALUES : 0;
        if (takeChangedTextMappings())
            flags |= CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_VALUES;
        if (flags)
            if (auto* hostParams = hostExtension<clap_host_params>(host_, CLAP_EXT_PARAMS);
                hostParams && hostParams->rescan)
                hostParams->rescan(host_, flags);
    }
    if (due & kNoticeDirty)
        if (auto* hostState = hostExtension<clap_host_state>(host_, CLAP_EXT_STATE); hostState && hostState->mark_dirty)
            hostState->mark_dirty(host_);
}

void HostNotices::onEditorTimer(const EditQueue& edits)
{
    // A host that neither processes nor flushes (some do not while their transport is stopped)
    // never takes the queued edits, so its controls would not follow the editor: after a while
    // without either it is told to read the values anew. That tells it nothing a processing
    // host does not learn from the events, and records no automation. When the queue drains
    // later, once more: the old events it then takes may end before the newest value.
    const uint32_t takes = hostTakes_.load(std::memory_order_relaxed);
    if (takes != catchUp_.takesSeen) {
        catchUp_.takesSeen = takes;
        catchUp_.idleTicks = 0;
    } else if (catchUp_.idleTicks < kIdleTicksBeforeCatchUp) {
        ++catchUp_.idleTicks;
    }
    const bool waiting = !edits.empty();
    if (waiting && catchUp_.idleTicks >= kIdleTicksBeforeCatchUp && catchUp_.pushesTold != catchUp_.pushes) {
        catchUp_.pushesTold = catchUp_.pushes;
        catchUp_.told = true;
        rescanValues();
    } else if (!waiting && catchUp_.told) {
        catchUp_.told = false;
        rescanValues();
    }
    onMainThread();
}

} // namespace vel
