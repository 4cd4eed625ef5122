#include "vel/shell/editor_slot.h"

#include "vel/clap/clap.h"
#include "vel/shell/host_extension.h"

namespace vel {

void EditorSlot::replace(std::unique_ptr<EditorWindow> next)
{
    // The old window goes only once the new one has taken its place.
    std::unique_ptr<EditorWindow> old = std::move(window_);
    window_ = std::move(next);
    if (old && old.get() == busyWindow_) {
        old->retire();
        retiredWindow_ = std::move(old);
    }
}

void EditorSlot::close()
{
    if (timerId_ != UINT32_MAX)
        if (auto* timers = hostExtension<clap_host_timer_support>(host_, CLAP_EXT_TIMER_SUPPORT);
            timers && timers->unregister_timer)
            timers->unregister_timer(host_, timerId_);
    timerId_ = UINT32_MAX;
    replace(nullptr);
}

void EditorSlot::tick()
{
    if (!window_ || busy())
        return;
    busyWindow_ = window_.get();
    busyWindow_->tick();
    busyWindow_ = nullptr;
    retiredWindow_.reset();
}

// The window adjusts the pixel size as adjust_size does and asks the host for it.
void EditorSlot::savedSizeChanged()
{
    if (window_)
        window_->savedSizeChanged();
}

} // namespace vel
