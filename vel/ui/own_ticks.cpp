#include "vel/ui/own_ticks.h"

#include "vel/shell/host_extension.h"
#include "vel/shell/plugin.h"

namespace vel::ui {

std::unique_ptr<OwnTicks> OwnTicks::start(Plugin& plugin, uint32_t periodMs, Tick tick)
{
    std::unique_ptr<OwnTicks> ticks(new OwnTicks(plugin, tick));
    auto onTimer = [](void* context) {
        auto* self = static_cast<OwnTicks*>(context);
        self->tick_(self->plugin_);
    };
    if (ticks->timer_.start(periodMs, onTimer, ticks.get()) || ticks->startDescriptor(periodMs))
        return ticks;
    return nullptr;
}

bool OwnTicks::startDescriptor(uint32_t periodMs)
{
    auto* fds = hostExtension<clap_host_posix_fd_support>(plugin_.host(), CLAP_EXT_POSIX_FD_SUPPORT);
    if (!fds || !fds->register_fd || !fds->unregister_fd || !descriptor_.open(periodMs))
        return false;
    registered_ = fds->register_fd(plugin_.host(), descriptor_.fd(), CLAP_POSIX_FD_READ);
    if (!registered_)
        descriptor_.close();
    return registered_;
}

OwnTicks::~OwnTicks()
{
    timer_.stop();
    if (registered_)
        if (auto* fds = hostExtension<clap_host_posix_fd_support>(plugin_.host(), CLAP_EXT_POSIX_FD_SUPPORT);
            fds && fds->unregister_fd)
            fds->unregister_fd(plugin_.host(), descriptor_.fd());
    // The descriptor closes only once the host no longer watches it.
}

void OwnTicks::onFd(int fd)
{
    if (!registered_ || fd != descriptor_.fd())
        return;
    descriptor_.drain();
    tick_(plugin_);
}

} // namespace vel::ui
