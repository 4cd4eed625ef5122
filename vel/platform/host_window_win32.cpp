/*
 * Opens a plain Win32 top-level window and reports when the user wants it closed. The window
 * procedure and the window object share no pointer: WM_CLOSE leaves a property on the HWND, and
 * pump() looks for it after it has emptied the thread's message queue. The HWND itself lives until
 * the object is destroyed.
 */
#include "vel/platform/host_window.h"

#include "vel/platform/windows_api.h"

namespace vel::platform {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_CLOSE) {
        // The program decides when the window goes; closing only says so.
        SetPropW(window, L"vel-closed", reinterpret_cast<HANDLE>(1));
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// Turns a client size into the outer size. The left and top edges come back negative, so callers
// take right - left: edges of -8 and 808 around a client width of 800 make 816.
RECT outerRect(int width, int height)
{
    RECT r{0, 0, width, height};
    AdjustWindowRect(&r, kStyle, FALSE);
    return r;
}

class Win32HostWindow final : public HostWindow {
public:
    explicit Win32HostWindow(HWND window) : window_(window) {}
    ~Win32HostWindow() override
    {
        RemovePropW(window_, L"vel-closed");
        DestroyWindow(window_);
    }
    uintptr_t handle() const override { return reinterpret_cast<uintptr_t>(window_); }
    void resize(int width, int height) override
    {
        RECT r = outerRect(width, height);
        SetWindowPos(window_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    }
    bool pump() override
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Once set, the property stays until destruction, so each later pump() also returns false.
        return GetPropW(window_, L"vel-closed") == nullptr;
    }

private:
    HWND window_;
};

} // namespace

const char* HostWindow::windowApi() { return "win32"; }

std::unique_ptr<HostWindow> HostWindow::create(int width, int height, const char* title)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = hostProcedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"vel-host-window";
    // The result is ignored: for a second window the class already exists, and CreateWindowExW
    // finds it by name.
    RegisterClassExW(&wc);
    // One element more than the conversion may fill, so a terminator remains.
    wchar_t wide[256] = {};
    MultiByteToWideChar(CP_UTF8, 0, title, -1, wide, 255);
    RECT r = outerRect(width, height);
    HWND window = CreateWindowExW(0, wc.lpszClassName, wide, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        return nullptr;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return std::make_unique<Win32HostWindow>(window);
}

} // namespace vel::platform
