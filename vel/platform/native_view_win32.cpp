// The child view on Windows: a child window of the host's HWND with a WGL 3.3 core context,
// Unicode clipboard text, and file drops through OLE (IDropTarget) and WM_DROPFILES.
#include "vel/platform/native_view.h"

#include "vel/platform/gl_loader.h"
#include "vel/platform/own_module.h"
#include "vel/platform/windows_api.h"

#include <ole2.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cwchar>
#include <string>
#include <vector>

namespace vel::platform {

double monotonicSeconds()
{
    static const double period = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return 1.0 / static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * period;
}

const char* NativeView::windowApi() { return "win32"; }

namespace {

// WGL_ARB_create_context and WGL_ARB_pixel_format values, from the published extension texts.
constexpr int kWglContextMajorVersion = 0x2091;
constexpr int kWglContextMinorVersion = 0x2092;
constexpr int kWglContextProfileMask = 0x9126;
constexpr int kWglContextCoreProfileBit = 0x0001;
constexpr int kWglDrawToWindow = 0x2001;
constexpr int kWglSupportOpenGl = 0x2010;
constexpr int kWglDoubleBuffer = 0x2011;
constexpr int kWglPixelType = 0x2013;
constexpr int kWglTypeRgba = 0x202B;
constexpr int kWglColorBits = 0x2014;
constexpr int kWglAlphaBits = 0x201B;
constexpr int kWglStencilBits = 0x2023;
constexpr int kWglAcceleration = 0x2003;
constexpr int kWglFullAcceleration = 0x2027;

using CreateContextAttribs = HGLRC(WINAPI*)(HDC, HGLRC, const int*);
using ChoosePixelFormatArb = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
using SwapInterval = BOOL(WINAPI*)(int);

std::string utf8FromWide(const wchar_t* text, int length)
{
    if (length <= 0)
        return {};
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::vector<std::string> pathsOfDrop(HDROP drop)
{
    std::vector<std::string> paths;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        UINT got = DragQueryFileW(drop, i, name.data(), length + 1);
        if (got > 0)
            paths.push_back(utf8FromWide(name.data(), static_cast<int>(got)));
    }
    return paths;
}

std::vector<std::string> pathsOfData(IDataObject* data)
{
    std::vector<std::string> paths;
    if (!data)
        return paths;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium)))
        return paths;
    if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
        paths = pathsOfDrop(drop);
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return paths;
}

Button buttonOf(UINT message)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return Button::Secondary;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return Button::Middle;
    default:
        return Button::Primary;
    }
}

uint32_t currentModifiers()
{
    uint32_t m = 0;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        m |= kShift;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        m |= kCtrl;
    if (GetKeyState(VK_MENU) & 0x8000)
        m |= kAlt;
    return m;
}

// The OLE route of file drops: positions and paths go to the view's routes while attached.
class DropTarget final : public IDropTarget {
public:
    explicit DropTarget(HWND window) : window_(window) {}

    void attach(const DropRoutes* routes) { routes_ = routes; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&count_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = InterlockedDecrement(&count_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) override
    {
        paths_ = pathsOfData(data);
        return DragOver(0, point, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL point, DWORD* effect) override
    {
        POINT p = clientPoint(point);
        bool take = routes_ && routes_->over && !paths_.empty() && routes_->over(p.x, p.y, paths_);
        if (effect)
            *effect = take ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        paths_.clear();
        if (routes_ && routes_->leave)
            routes_->leave();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override
    {
        paths_ = pathsOfData(data);
        POINT p = clientPoint(point);
        bool taken = routes_ && routes_->drop && !paths_.empty() && routes_->drop(p.x, p.y, paths_);
        if (effect)
            *effect = taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        paths_.clear();
        return S_OK;
    }

private:
    ~DropTarget() = default;

    POINT clientPoint(POINTL screen) const
    {
        POINT p{screen.x, screen.y};
        ScreenToClient(window_, &p);
        return p;
    }

    LONG count_ = 1;
    HWND window_;
    const DropRoutes* routes_ = nullptr;
    std::vector<std::string> paths_;
};

class Win32View final : public NativeView {
public:
    explicit Win32View(EventHandler handler) : handler_(std::move(handler)) {}
    ~Win32View() override { unrealize(); }

    bool realize(uintptr_t parent, int width, int height, const char* title) override;
    void unrealize() override;
    bool realized() const override { return window_ != nullptr; }
    void show() override;
    void hide() override;
    bool visible() const override { return window_ && IsWindowVisible(window_); }
    void setSize(int width, int height) override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void redraw() override { draw(false); }
    void presentBox(const PixelBox& box) override { box_ = box, boxGiven_ = true; }
    PresentPath presentPath() const override
    {
        return frontBuffer_ ? PresentPath::FrontBuffer : PresentPath::WholeSwap;
    }
    void pumpEvents() override;
    void grabFocus() override;
    bool hasFocus() const override { return window_ && GetFocus() == window_; }
    void returnFocus() override;
    double clock() const override { return monotonicSeconds(); }
    std::string clipboardText() override;
    void acceptFiles(const DropRoutes* routes) override;
    uintptr_t handle() const override { return reinterpret_cast<uintptr_t>(window_); }

private:
public:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);

private:
    LRESULT onMessage(UINT message, WPARAM w, LPARAM l);
    bool createContext();
    // A Draw, then the frame on screen; `exposed`: the system asked (WM_PAINT), so it goes whole.
    void draw(bool exposed);
    // Whether the front buffer holds what the last swap put on screen, so that a box blitted
    // into it joins that frame. Not so where the window is drawn offscreen and copied to the
    // screen at each swap (Wine's child windows): there every frame swaps whole.
    bool frontBufferHoldsTheSwap();
    void pointer(ViewEventType type, LPARAM l, Button button = Button::Other);
    bool key(WPARAM w, LPARAM l);
    void dropFiles(HDROP drop);
    void releaseDrops();

    EventHandler handler_;
    HWND window_ = nullptr;
    HWND parent_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool tracking_ = false;
    wchar_t highSurrogate_ = 0;
    std::vector<WPARAM> passedKeys_; // keys pressed that went to the parent: their releases follow
    PixelBox box_;
    bool boxGiven_ = false;
    bool probed_ = false;
    bool frontBuffer_ = false;
    const DropRoutes* routes_ = nullptr;
    DropTarget* dropTarget_ = nullptr;
    bool oleReady_ = false;
};

const wchar_t* windowClass()
{
    static const std::wstring name = ownWindowClass(L"view");
    return name.c_str();
}

HINSTANCE thisModule() { return static_cast<HINSTANCE>(ownModuleHandle()); }

bool registerClass()
{
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(thisModule(), windowClass(), &wc))
        return true;
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = &Win32View::procedure;
    wc.hInstance = thisModule();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = windowClass();
    return RegisterClassExW(&wc) != 0;
}

bool Win32View::realize(uintptr_t parent, int width, int height, const char* title)
{
    if (window_ || parent == 0 || width <= 0 || height <= 0 || !registerClass())
        return false;
    std::wstring wideTitle;
    if (title) {
        int n = MultiByteToWideChar(CP_UTF8, 0, title, -1, nullptr, 0);
        wideTitle.assign(static_cast<size_t>(n > 0 ? n : 1), L'\0');
        if (n > 0)
            MultiByteToWideChar(CP_UTF8, 0, title, -1, wideTitle.data(), n);
    }
    parent_ = reinterpret_cast<HWND>(parent);
    window_ = CreateWindowExW(0, windowClass(), wideTitle.c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                              width, height, parent_, nullptr, thisModule(), nullptr);
    if (!window_)
        return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    width_ = width;
    height_ = height;
    dc_ = GetDC(window_);
    if (!createContext()) {
        ReleaseDC(window_, dc_);
        DestroyWindow(window_);
        window_ = nullptr;
        dc_ = nullptr;
        return false;
    }
    ViewEvent event;
    event.type = ViewEventType::Realize;
    handler_(event);
    return true;
}

bool Win32View::createContext()
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cAlphaBits = 8;
    pfd.cStencilBits = 8;
    pfd.iLayerType = PFD_MAIN_PLANE;

    // The extension entry points exist only once some context is current, and a window's pixel
    // format is set once, so a hidden helper window carries the first, legacy context.
    HWND helper = CreateWindowExW(0, windowClass(), L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, thisModule(), nullptr);
    if (!helper)
        return false;
    HDC helperDc = GetDC(helper);
    int helperFormat = ChoosePixelFormat(helperDc, &pfd);
    HGLRC legacy = nullptr;
    if (helperFormat && SetPixelFormat(helperDc, helperFormat, &pfd))
        legacy = wglCreateContext(helperDc);
    CreateContextAttribs createAttribs = nullptr;
    ChoosePixelFormatArb chooseFormat = nullptr;
    if (legacy && wglMakeCurrent(helperDc, legacy)) {
        createAttribs = reinterpret_cast<CreateContextAttribs>(
            reinterpret_cast<void*>(wglGetProcAddress("wglCreateContextAttribsARB")));
        chooseFormat = reinterpret_cast<ChoosePixelFormatArb>(
            reinterpret_cast<void*>(wglGetProcAddress("wglChoosePixelFormatARB")));
    }

    int format = 0;
    if (chooseFormat) {
        const int attributes[] = {kWglDrawToWindow,
                                  1,
                                  kWglSupportOpenGl,
                                  1,
                                  kWglDoubleBuffer,
                                  1,
                                  kWglPixelType,
                                  kWglTypeRgba,
                                  kWglAcceleration,
                                  kWglFullAcceleration,
                                  kWglColorBits,
                                  32,
                                  kWglAlphaBits,
                                  8,
                                  kWglStencilBits,
                                  8,
                                  0};
        UINT found = 0;
        if (!chooseFormat(dc_, attributes, nullptr, 1, &format, &found) || found == 0)
            format = 0;
    }
    if (format == 0)
        format = ChoosePixelFormat(dc_, &pfd);
    PIXELFORMATDESCRIPTOR chosen{};
    DescribePixelFormat(dc_, format, sizeof chosen, &chosen);
    bool ok = format != 0 && SetPixelFormat(dc_, format, &chosen) && createAttribs;
    if (ok) {
        const int attributes[] = {kWglContextMajorVersion,   3, kWglContextMinorVersion, 3, kWglContextProfileMask,
                                  kWglContextCoreProfileBit, 0};
        context_ = createAttribs(dc_, nullptr, attributes);
    }
    wglMakeCurrent(nullptr, nullptr);
    if (legacy)
        wglDeleteContext(legacy);
    ReleaseDC(helper, helperDc);
    DestroyWindow(helper);
    if (!context_ || !wglMakeCurrent(dc_, context_)) {
        if (context_)
            wglDeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    // The host's timer paces the frames, so a swap must never wait for the display.
    if (auto interval =
            reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"))))
        interval(0);
    return true;
}

void Win32View::unrealize()
{
    if (!window_)
        return;
    releaseDrops();
    wglMakeCurrent(dc_, context_);
    ViewEvent event;
    event.type = ViewEventType::Unrealize;
    handler_(event);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
    context_ = nullptr;
    ReleaseDC(window_, dc_);
    dc_ = nullptr;
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    window_ = nullptr;
}

void Win32View::show()
{
    if (window_)
        ShowWindow(window_, SW_SHOWNA);
}

void Win32View::hide()
{
    if (window_)
        ShowWindow(window_, SW_HIDE);
}

void Win32View::setSize(int width, int height)
{
    if (!window_ || width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32View::draw(bool exposed)
{
    if (!window_)
        return;
    wglMakeCurrent(dc_, context_);
    if (!probed_ && glFunctionsLoaded()) {
        probed_ = true;
        frontBuffer_ = frontBufferHoldsTheSwap();
    }
    ViewEvent event;
    event.type = ViewEventType::Draw;
    // WGL has no partial swap: a changed box is blitted from the back buffer into the front one.
    event.partialPresent = !exposed && frontBuffer_;
    boxGiven_ = false;
    handler_(event);
    if (!window_)
        return;
    if (!event.partialPresent || !boxGiven_ || box_.covers(width_, height_)) {
        SwapBuffers(dc_);
    } else if (!box_.empty()) {
        // GL counts rows from the bottom.
        const int x0 = box_.left, y0 = height_ - box_.bottom, x1 = box_.right, y1 = height_ - box_.top;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_FRONT);
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glDrawBuffer(GL_BACK);
        glFlush();
    }
    ValidateRect(window_, nullptr);
}

bool Win32View::frontBufferHoldsTheSwap()
{
    // A colour no one tells from the black the editor clears to, swapped, then read back.
    const unsigned char probe[3] = {1, 2, 3};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(probe[0] / 255.0f, probe[1] / 255.0f, probe[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(dc_);
    glFinish();
    glReadBuffer(GL_FRONT);
    unsigned char seen[4] = {0, 0, 0, 0};
    glReadPixels(width_ / 2, height_ / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen);
    glReadBuffer(GL_BACK);
    const bool holds = seen[0] == probe[0] && seen[1] == probe[1] && seen[2] == probe[2];
    while (glGetError() != GL_NO_ERROR) {}
    return holds;
}

void Win32View::pumpEvents()
{
    if (!window_)
        return;
    MSG message;
    while (window_ && PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32View::grabFocus()
{
    if (window_)
        SetFocus(window_);
}

void Win32View::returnFocus()
{
    if (window_ && GetFocus() == window_)
        SetFocus(parent_);
}

std::string Win32View::clipboardText()
{
    std::string text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = utf8FromWide(wide, static_cast<int>(wcslen(wide)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Win32View::acceptFiles(const DropRoutes* routes)
{
    if (!window_)
        return;
    if (!routes) {
        releaseDrops();
        return;
    }
    routes_ = routes;
    DragAcceptFiles(window_, TRUE);
    if (!dropTarget_) {
        oleReady_ = SUCCEEDED(OleInitialize(nullptr));
        if (oleReady_) {
            dropTarget_ = new DropTarget(window_);
            if (FAILED(RegisterDragDrop(window_, dropTarget_))) {
                dropTarget_->Release();
                dropTarget_ = nullptr;
            }
        }
    }
    if (dropTarget_)
        dropTarget_->attach(routes);
}

void Win32View::releaseDrops()
{
    if (dropTarget_) {
        RevokeDragDrop(window_);
        dropTarget_->attach(nullptr);
        dropTarget_->Release();
        dropTarget_ = nullptr;
    }
    if (oleReady_) {
        OleUninitialize();
        oleReady_ = false;
    }
    if (routes_)
        DragAcceptFiles(window_, FALSE);
    routes_ = nullptr;
}

void Win32View::dropFiles(HDROP drop)
{
    POINT p{};
    DragQueryPoint(drop, &p);
    std::vector<std::string> paths = pathsOfDrop(drop);
    DragFinish(drop);
    if (routes_ && routes_->drop && !paths.empty())
        routes_->drop(p.x, p.y, paths);
}

void Win32View::pointer(ViewEventType type, LPARAM l, Button button)
{
    ViewEvent event;
    event.type = type;
    event.x = GET_X_LPARAM(l);
    event.y = GET_Y_LPARAM(l);
    event.modifiers = currentModifiers();
    event.button = button;
    handler_(event);
}

bool Win32View::key(WPARAM w, LPARAM l)
{
    ViewEvent event;
    event.type = ViewEventType::KeyDown;
    event.modifiers = currentModifiers();
    switch (w) {
    case VK_BACK:
        event.key = Key::Backspace;
        break;
    case VK_TAB:
        event.key = Key::Tab;
        break;
    case VK_RETURN:
        event.key = (l & (1 << 24)) ? Key::KeypadEnter : Key::Enter;
        break;
    case VK_ESCAPE:
        event.key = Key::Escape;
        break;
    case VK_UP:
        event.key = Key::Up;
        break;
    case VK_DOWN:
        event.key = Key::Down;
        break;
    default: {
        // The unshifted character of the key, lower case, as the shortcuts compare it.
        UINT c = MapVirtualKeyW(static_cast<UINT>(w), MAPVK_VK_TO_CHAR) & 0x7fffffff;
        if (c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        event.character = c;
        event.key = c ? Key::Character : Key::Other;
        break;
    }
    }
    return handler_(event);
}

LRESULT CALLBACK Win32View::procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto* view = reinterpret_cast<Win32View*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!view)
        return DefWindowProcW(window, message, w, l);
    return view->onMessage(message, w, l);
}

LRESULT Win32View::onMessage(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window_, &paint);
        EndPaint(window_, &paint);
        draw(true);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        width_ = LOWORD(l);
        height_ = HIWORD(l);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click in the editor must not take the activation from the host's window.
        return MA_NOACTIVATE;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KILLFOCUS: {
        ViewEvent event;
        event.type = ViewEventType::FocusLost;
        handler_(event);
        return 0;
    }
    // A key the editor does not use goes on to the host's window, as does its release, so that
    // the host's shortcuts (its undo, Alt+F4) work while the view holds the focus it was given.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!key(w, l) && parent_) {
            passedKeys_.push_back(w);
            PostMessageW(parent_, message, w, l);
        }
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (std::erase(passedKeys_, w) > 0 && parent_) {
            PostMessageW(parent_, message, w, l);
            return 0;
        }
        return DefWindowProcW(window_, message, w, l);
    case WM_CHAR: {
        wchar_t unit = static_cast<wchar_t>(w);
        if (unit >= 0xD800 && unit < 0xDC00) {
            highSurrogate_ = unit;
            return 0;
        }
        wchar_t pair[2] = {highSurrogate_, unit};
        bool paired = highSurrogate_ && unit >= 0xDC00 && unit < 0xE000;
        highSurrogate_ = 0;
        if (!paired && (unit < 0x20 || unit == 0x7f))
            return 0;
        if (currentModifiers() & kCtrl)
            return 0;
        std::string utf8 = paired ? utf8FromWide(pair, 2) : utf8FromWide(&unit, 1);
        ViewEvent event;
        event.type = ViewEventType::Text;
        event.modifiers = currentModifiers();
        event.text = utf8;
        handler_(event);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!tracking_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
            tracking_ = TrackMouseEvent(&track) != 0;
            pointer(ViewEventType::PointerEnter, l);
        }
        pointer(ViewEventType::PointerMove, l);
        return 0;
    case WM_MOUSELEAVE: {
        tracking_ = false;
        ViewEvent event;
        event.type = ViewEventType::PointerLeave;
        handler_(event);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetCapture(window_);
        pointer(ViewEventType::ButtonDown, l, buttonOf(message));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        ReleaseCapture();
        pointer(ViewEventType::ButtonUp, l, buttonOf(message));
        return 0;
    case WM_MOUSEWHEEL: {
        // Wheel positions come in screen coordinates; 120 units make one notch.
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ScreenToClient(window_, &p);
        ViewEvent event;
        event.type = ViewEventType::Scroll;
        event.x = p.x;
        event.y = p.y;
        event.modifiers = currentModifiers();
        event.scroll = GET_WHEEL_DELTA_WPARAM(w) / 120.0;
        handler_(event);
        return 0;
    }
    case WM_DROPFILES:
        dropFiles(reinterpret_cast<HDROP>(w));
        return 0;
    default:
        return DefWindowProcW(window_, message, w, l);
    }
}

} // namespace

std::unique_ptr<NativeView> NativeView::create(EventHandler handler)
{
    return std::make_unique<Win32View>(std::move(handler));
}

} // namespace vel::platform
