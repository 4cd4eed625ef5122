#include "vel/platform/main_thread_timer.h"

#ifdef _WIN32
#include "vel/platform/windows_api.h"

#include <array>

namespace vel::platform {
namespace {

// Thread timers carry no user pointer, so their ids map to callbacks here; only the main
// thread touches the table.
struct Slot {
    UINT_PTR id = 0;
    MainThreadTimer::Callback callback = nullptr;
    void* context = nullptr;
};
std::array<Slot, 64> slots;

void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    for (const Slot& slot : slots)
        if (slot.id == id && slot.callback) {
            slot.callback(slot.context);
            return;
        }
}

} // namespace

bool MainThreadTimer::start(uint32_t periodMs, Callback callback, void* context)
{
    stop();
    for (Slot& slot : slots) {
        if (slot.id != 0)
            continue;
        const UINT_PTR id = SetTimer(nullptr, 0, periodMs, onTimer);
        if (id == 0)
            return false;
        slot = {id, callback, context};
        id_ = id;
        return true;
    }
    return false;
}

void MainThreadTimer::stop()
{
    if (id_ == 0)
        return;
    KillTimer(nullptr, id_);
    for (Slot& slot : slots)
        if (slot.id == id_)
            slot = {};
    id_ = 0;
}

} // namespace vel::platform
#else
namespace vel::platform {
bool MainThreadTimer::start(uint32_t, Callback, void*) { return false; }
void MainThreadTimer::stop() { id_ = 0; }
} // namespace vel::platform
#endif
