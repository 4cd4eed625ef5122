#include "vel/platform/main_thread_timer.h"

#ifdef _WIN32
#include "vel/platform/own_module.h"
#include "vel/platform/windows_api.h"

#include <string>
#include <vector>

namespace vel::platform {
namespace {

// The timers arrive at a message-only window of this module's own, dispatched by whatever
// message loop the host's main thread runs; it exists while any timer runs, so that no
// window of ours outlives the module's code. Only the main thread touches these.
struct Running {
    UINT_PTR id;
    MainThreadTimer::Callback callback;
    void* context;
};
std::vector<Running> timers;
HWND window = nullptr;
UINT_PTR lastId = 0;

HINSTANCE thisModule() { return static_cast<HINSTANCE>(ownModuleHandle()); }

const wchar_t* windowClass()
{
    static const std::wstring name = ownWindowClass(L"timers");
    return name.c_str();
}

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // A timer stopped after its message was queued finds no entry and is ignored.
    for (const Running& timer : timers)
        if (timer.id == wParam) {
            timer.callback(timer.context);
            break;
        }
    return 0;
}

bool ensureWindow()
{
    if (window)
        return true;
    WNDCLASSEXW wc{};
    if (!GetClassInfoExW(thisModule(), windowClass(), &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &procedure;
        wc.hInstance = thisModule();
        wc.lpszClassName = windowClass();
        if (!RegisterClassExW(&wc))
            return false;
    }
    window = CreateWindowExW(0, windowClass(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, thisModule(), nullptr);
    return window != nullptr;
}

void dropWindowWhenIdle()
{
    if (!timers.empty() || !window)
        return;
    DestroyWindow(window);
    window = nullptr;
    UnregisterClassW(windowClass(), thisModule());
}

} // namespace

bool MainThreadTimer::start(uint32_t periodMs, Callback callback, void* context)
{
    stop();
    if (!callback || !ensureWindow())
        return false;
    const UINT_PTR id = ++lastId == 0 ? ++lastId : lastId;
    if (!SetTimer(window, id, periodMs, nullptr)) {
        dropWindowWhenIdle();
        return false;
    }
    timers.push_back({id, callback, context});
    id_ = id;
    return true;
}

void MainThreadTimer::stop()
{
    if (id_ == 0)
        return;
    KillTimer(window, id_);
    std::erase_if(timers, [&](const Running& timer) { return timer.id == id_; });
    id_ = 0;
    dropWindowWhenIdle();
}

} // namespace vel::platform
#else
namespace vel::platform {
bool MainThreadTimer::start(uint32_t, Callback, void*) { return false; }
void MainThreadTimer::stop() { id_ = 0; }
} // namespace vel::platform
#endif
