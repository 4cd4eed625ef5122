// The Win32 child view under Wine, where GoogleTest is not built: a WGL 3.3 core context in a
// child of a host window, Unicode clipboard text, a WM_DROPFILES drop and typed keys. Prints
// one line a check and exits with the number of failed checks.
#include "vel/platform/gl_loader.h"
#include "vel/platform/host_window.h"
#include "vel/platform/native_view.h"
#include "vel/platform/windows_api.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace vel::platform;

namespace {

// Raised by check() and returned by main as the exit status, so 0 means that no check failed.
int failures = 0;

// A failed check is only counted, so the later ones still run and print.
void check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    failures += ok ? 0 : 1;
}

// The clipboard takes data only from an owner window.
void putClipboard(HWND owner, const wchar_t* text)
{
    // Counts the ending NUL, which CF_UNICODETEXT needs: even an empty text fills one wchar_t.
    size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    bool set = false;
    if (OpenClipboard(owner)) {
        EmptyClipboard();
        // Once this succeeds the system owns the block, so it is not freed here.
        set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        CloseClipboard();
    }
    check(set, "the check puts text on the clipboard");
}

// What the shell hands a window when files are dropped on it: a DROPFILES header, then the
// names, each ending in a NUL, and one more NUL.
HGLOBAL dropOf(POINT at, const std::wstring& names)
{
    // The extra wchar_t is the NUL that closes the list, and GMEM_ZEROINIT supplies it. The names
    // bring their own NULs: "C:\x" with its NUL is 5 characters, so 6 are reserved and the last
    // stays zero.
    HGLOBAL memory =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + (names.size() + 1) * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // An offset in bytes from the start of the block; the names are copied right behind the
    // header.
    header->pFiles = sizeof(DROPFILES);
    header->pt = at;
    header->fWide = TRUE;
    std::memcpy(header + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

} // namespace

int main()
{
    std::vector<ViewEvent> events;
    std::vector<std::string> texts;
    bool glReady = false;
    // What a Draw paints: the colour of the whole back buffer, or of one box of it only.
    float paint[3] = {0.0f, 0.0f, 0.0f};
    std::optional<PixelBox> paintBox;
    NativeView* drawing = nullptr;
    auto view = NativeView::create([&](const ViewEvent& e) {
        if (e.type == ViewEventType::Realize)
            glReady = loadGlFunctions();
        if (e.type == ViewEventType::Draw && glReady && drawing) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (paintBox) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(paintBox->left, drawing->height() - paintBox->bottom, paintBox->width(), paintBox->height());
            }
            glClearColor(paint[0], paint[1], paint[2], 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            if (e.partialPresent)
                drawing->presentBox(paintBox ? *paintBox : PixelBox{0, 0, drawing->width(), drawing->height()});
        }
        events.push_back(e);
        if (e.type == ViewEventType::Text)
            texts.emplace_back(e.text);
        return true;
    });
    auto host = HostWindow::create(320, 200, "view check");
    check(host != nullptr, "a host window opens");
    if (!host)
        return 1;
    check(view->realize(host->handle(), 300, 180, "child"), "the child view realizes");
    check(glReady, "the GL entry points load in its context");
    if (glReady) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        check(version && std::atof(version) >= 3.3, version ? version : "no GL version");
        GLint profile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        check((profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0, "a core profile context");
    }
    view->show();
    check(view->visible(), "shown");
    check(GetParent(reinterpret_cast<HWND>(view->handle())) == reinterpret_cast<HWND>(host->handle()),
          "a child of the host's window");

    putClipboard(reinterpret_cast<HWND>(host->handle()), L"-3,5 dB \u00e9");
    const std::string pasted = view->clipboardText();
    check(pasted == "-3,5 dB \xC3\xA9", ("clipboard text arrives as UTF-8: \"" + pasted + "\"").c_str());
    putClipboard(reinterpret_cast<HWND>(host->handle()), L"");
    check(view->clipboardText().empty(), "empty clipboard text is empty");

    std::vector<std::string> dropped;
    double dropX = -1, dropY = -1;
    DropRoutes routes;
    routes.drop = [&](double x, double y, const std::vector<std::string>& paths) {
        dropX = x;
        dropY = y;
        dropped = paths;
        return false;
    };
    view->acceptFiles(&routes);
    HWND child = reinterpret_cast<HWND>(view->handle());
    SendMessageW(
        child, WM_DROPFILES,
        reinterpret_cast<WPARAM>(dropOf({12, 34}, std::wstring(L"C:\\a b.wav") + L'\0' + L"C:\\\u00e9.txt" + L'\0')),
        0);
    check(dropped == std::vector<std::string>{"C:\\a b.wav", "C:\\\xC3\xA9.txt"},
          "WM_DROPFILES gives the paths in order");
    check(dropX == 12 && dropY == 34, "at the drop point");
    view->acceptFiles(nullptr);
    dropped.clear();
    SendMessageW(child, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf({1, 1}, std::wstring(L"C:\\x") + L'\0')), 0);
    check(dropped.empty(), "no drop once the routes are gone");

    events.clear();
    SendMessageW(child, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageW(child, WM_CHAR, L'a', 0);
    SendMessageW(child, WM_CHAR, 0x00e9, 0);
    bool escape = false;
    for (const ViewEvent& e : events)
        escape = escape || (e.type == ViewEventType::KeyDown && e.key == Key::Escape);
    check(escape, "Escape arrives as a key");
    check(texts.size() >= 2 && texts[texts.size() - 2] == "a" && texts.back() == "\xC3\xA9", "typed text as UTF-8");

    int draws = 0;
    events.clear();
    view->redraw();
    for (const ViewEvent& e : events)
        draws += e.type == ViewEventType::Draw;
    check(draws == 1, "a redraw draws once");

    // A frame that changed in a box only: WGL has no partial swap, so the box is blitted into the
    // front buffer where that buffer holds what the last swap showed, and the rest of the screen
    // stays as the frame before left it. Where it does not (Wine draws child windows offscreen),
    // every frame swaps whole.
    if (glReady) {
        drawing = view.get();
        events.clear();
        paint[0] = 1.0f; // a whole red frame
        view->redraw();
        const bool partial = !events.empty() && events.back().partialPresent;
        std::printf("note: frames present by %s\n", presentPathName(view->presentPath()));
        check(partial == (view->presentPath() == PresentPath::FrontBuffer), "a box only where the front buffer serves");
        if (partial) {
            paint[0] = 0.0f, paint[1] = 1.0f; // then a green box
            paintBox = PixelBox{40, 30, 100, 80};
            view->redraw();
            glFinish();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glReadBuffer(GL_FRONT);
            auto frontPixel = [&](int x, int y) {
                unsigned char rgba[4] = {0, 0, 0, 0};
                glReadPixels(x, view->height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
                return (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
            };
            check(frontPixel(50, 40) == 0x00ff00, "the box is on screen");
            check(frontPixel(10, 10) == 0xff0000 && frontPixel(150, 100) == 0xff0000, "and around it the frame before");
            glReadBuffer(GL_BACK);
        }
        drawing = nullptr;
    }
    view->unrealize();
    check(!view->realized(), "unrealized");
    std::printf("%d failed\n", failures);
    return failures;
}
