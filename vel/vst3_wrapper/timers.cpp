// Timers: the plug-in's, and the wrapper's own service timer, in the host's run loop (Linux)
// or the module's own (Windows); and the view's life as it concerns them.
#include "vel/vst3_wrapper/wrapper.h"

#include <algorithm>
#include <utility>

#include "vel/clap/guard.h"

namespace vel::vst3 {

// ---- Timers ----------------------------------------------------------------------------------

tresult Wrapper::Timer::queryInterface(const TUID iid, void** obj)
{
    return guarded<tresult>(kNoInterface, [&]() -> tresult {
        if (!obj)
            return kInvalidArgument;
        if (FUnknown::iid.equals(iid) || ITimerHandler::iid.equals(iid)) {
            *obj = static_cast<ITimerHandler*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    });
}

void Wrapper::Timer::onTimer()
{
    guarded([&] { owner->onTimer(id); });
}

void Wrapper::onTimer(clap_id id)
{
    if (!plugin_)
        return;
    if (id != kServiceTimer && timerSupport_)
        timerSupport_->on_timer(plugin_, id);
    serviceMainThread();
}

void Wrapper::startTimer(Timer& timer, IRunLoop* loop)
{
    if (timer.loop || timer.systemTimer.running())
        return;
    if (loop) {
        if (loop->registerTimer(&timer, timer.periodMs) == kResultOk)
            timer.loop = loop;
        return;
    }
    timer.systemTimer.start(timer.periodMs, &Timer::fire, &timer);
}

void Wrapper::stopTimer(Timer& timer)
{
    if (IRunLoop* loop = std::exchange(timer.loop, nullptr))
        loop->unregisterTimer(&timer);
    timer.systemTimer.stop();
}

void Wrapper::stopTimers()
{
    for (Timer& timer : timers_)
        stopTimer(timer);
    stopTimer(serviceTimer_);
}

void Wrapper::startTimers()
{
    for (Timer& timer : timers_)
        if (timer.used)
            startTimer(timer, timerLoop());
    updateServiceTimer();
}

// The wrapper's own timer hands the host what waits for the main thread: quickly while an
// editor is open (its gestures), more slowly without one, on the context's loop only (a
// frame's loop is the view's and may go with it). On Windows the module's own timer serves.
void Wrapper::updateServiceTimer()
{
    if (!plugin_) {
        stopTimer(serviceTimer_);
        return;
    }
    IRunLoop* loop = attachedView_ ? timerLoop() : contextLoop_;
    const uint32_t period = attachedView_ ? kServicePeriodMs : kIdleServicePeriodMs;
    const bool running = serviceTimer_.loop || serviceTimer_.systemTimer.running();
    if (running && serviceTimer_.loop == loop && serviceTimer_.periodMs == period)
        return;
    stopTimer(serviceTimer_);
    serviceTimer_.periodMs = period;
    startTimer(serviceTimer_, loop);
}

void Wrapper::setFrameRunLoop(IRunLoop* runLoop)
{
    if (runLoop == frameLoop_)
        return;
    stopTimers();
    if (runLoop)
        runLoop->addRef();
    if (frameLoop_)
        frameLoop_->release();
    frameLoop_ = runLoop;
    startTimers();
}

bool Wrapper::hostRegisterTimer(uint32_t periodMs, clap_id* timerId)
{
    if (!timerId)
        return false;
    for (Timer& timer : timers_) {
        if (timer.used)
            continue;
        timer.used = true;
        timer.id = nextTimerId_++;
        timer.periodMs = std::max<uint32_t>(periodMs, 1);
        *timerId = timer.id;
        startTimer(timer, timerLoop());
        return true;
    }
    return false;
}

bool Wrapper::hostUnregisterTimer(clap_id timerId)
{
    for (Timer& timer : timers_)
        if (timer.used && timer.id == timerId) {
            stopTimer(timer);
            timer.used = false;
            return true;
        }
    return false;
}

void Wrapper::viewCreated(PlugView* view) { view_ = view; }

void Wrapper::viewAttached(PlugView* view)
{
    view_ = view;
    attachedView_ = true;
    updateServiceTimer();
}

void Wrapper::viewRemoved(PlugView* view)
{
    if (view_ != view)
        return;
    attachedView_ = false;
    updateServiceTimer();
    serviceMainThread();
}

void Wrapper::viewClosed(PlugView* view)
{
    viewRemoved(view);
    if (view_ == view)
        view_ = nullptr;
}

} // namespace vel::vst3
