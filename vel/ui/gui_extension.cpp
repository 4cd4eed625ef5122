#include "vel/ui/gui_extension.h"

#include "vel/clap/guard.h"
#include "vel/shell/host_extension.h"
#include "vel/shell/plugin.h"
#include "vel/ui/editor_snapshot.h"
#include "vel/ui/window.h"

#include <cmath>
#include <cstring>

namespace vel::ui {
namespace {

Window::ViewFactory& viewFactory()
{
    static Window::ViewFactory factory;
    return factory;
}

Plugin& self(const clap_plugin* plugin) { return *Plugin::from(plugin); }

EditorWindow* windowOf(const clap_plugin* plugin) { return self(plugin).editor().window(); }

const char* ourApi()
{
    // The very constant the CLAP headers name, as get_preferred_api must hand one of them out.
    return std::strcmp(platform::NativeView::windowApi(), CLAP_WINDOW_API_WIN32) == 0 ? CLAP_WINDOW_API_WIN32
                                                                                      : CLAP_WINDOW_API_X11;
}

// [main-thread] Only embedding in the host's window of this system: no floating window.
bool isApiSupported(const clap_plugin*, const char* api, bool floating)
{
    return !floating && api && std::strcmp(api, ourApi()) == 0;
}

// [main-thread]
bool getPreferredApi(const clap_plugin*, const char** api, bool* floating)
{
    if (api)
        *api = ourApi();
    if (floating)
        *floating = false;
    return true;
}

// [main-thread]
bool guiCreate(const clap_plugin* plugin, const char* api, bool floating)
{
    if (!isApiSupported(plugin, api, floating))
        return false;
    Plugin& p = self(plugin);
    p.editor().replace(std::make_unique<Window>(p, p.session().editorSettings().zoom, viewFactory()));
    // One timer however often create is called: a second registration would tick twice.
    if (p.editor().timerId() == UINT32_MAX) {
        if (auto* timers = hostExtension<clap_host_timer_support>(p.host(), CLAP_EXT_TIMER_SUPPORT);
            timers && timers->register_timer) {
            clap_id id = CLAP_INVALID_ID;
            if (timers->register_timer(p.host(), kTimerPeriodMs, &id))
                p.editor().setTimerId(id);
        }
    }
    return true;
}

// [main-thread]
void guiDestroy(const clap_plugin* plugin) { self(plugin).editor().close(); }

// [main-thread] The editor has its own zoom.
bool guiSetScale(const clap_plugin*, double) { return false; }

// [main-thread]
bool guiGetSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height)
{
    EditorWindow* window = windowOf(plugin);
    if (!window || !width || !height)
        return false;
    *width = static_cast<uint32_t>(window->pixelWidth());
    *height = static_cast<uint32_t>(window->pixelHeight());
    return true;
}

// [main-thread]
bool guiCanResize(const clap_plugin* plugin) { return self(plugin).canResize(); }

// [main-thread]
bool guiGetResizeHints(const clap_plugin* plugin, clap_gui_resize_hints* hints)
{
    if (!self(plugin).canResize() || !hints)
        return false;
    *hints = {true, true, false, 0, 0};
    return true;
}

// [main-thread]
bool guiAdjustSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height)
{
    EditorWindow* window = windowOf(plugin);
    if (!window || !width || !height)
        return false;
    window->adjustSize(*width, *height);
    return true;
}

// [main-thread]
bool guiSetSize(const clap_plugin* plugin, uint32_t width, uint32_t height)
{
    EditorWindow* window = windowOf(plugin);
    return window && window->setSize(width, height);
}

// [main-thread]
bool guiSetParent(const clap_plugin* plugin, const clap_window* parent)
{
    EditorWindow* window = windowOf(plugin);
    if (!window || !parent || !parent->api || std::strcmp(parent->api, ourApi()) != 0)
        return false;
    uintptr_t handle = std::strcmp(ourApi(), CLAP_WINDOW_API_WIN32) == 0 ? reinterpret_cast<uintptr_t>(parent->win32)
                                                                         : static_cast<uintptr_t>(parent->x11);
    return window->setParent(handle);
}

// [main-thread] Floating windows only, which this editor never is.
bool guiSetTransient(const clap_plugin*, const clap_window*) { return false; }
void guiSuggestTitle(const clap_plugin*, const char*) {}

// [main-thread]
bool guiShow(const clap_plugin* plugin)
{
    if (EditorWindow* window = windowOf(plugin))
        window->show();
    return true;
}

// [main-thread]
bool guiHide(const clap_plugin* plugin)
{
    if (EditorWindow* window = windowOf(plugin))
        window->hide();
    return true;
}

// [main-thread] The id is not compared: the plug-in registers one timer only.
void onTimer(const clap_plugin* plugin, clap_id)
{
    Plugin& p = self(plugin);
    if (p.editor().busy())
        return;
    p.notices().onEditorTimer(p.session().editQueue());
    p.editor().tick();
}

// Every entry goes through the shared guard: an exception (out of memory while building the
// editor) becomes the failure value instead of unwinding into the host.
using enum ThreadRule;
const clap_plugin_gui kGui = {guardOn<MainThread, isApiSupported, false>, guardOn<MainThread, getPreferredApi, false>,
                              guardOn<MainThread, guiCreate, false>,      guardOn<MainThread, guiDestroy>,
                              guardOn<MainThread, guiSetScale, false>,    guardOn<MainThread, guiGetSize, false>,
                              guardOn<MainThread, guiCanResize, false>,   guardOn<MainThread, guiGetResizeHints, false>,
                              guardOn<MainThread, guiAdjustSize, false>,  guardOn<MainThread, guiSetSize, false>,
                              guardOn<MainThread, guiSetParent, false>,   guardOn<MainThread, guiSetTransient, false>,
                              guardOn<MainThread, guiSuggestTitle>,       guardOn<MainThread, guiShow, false>,
                              guardOn<MainThread, guiHide, false>};
const clap_plugin_timer_support kTimerSupport = {guardOn<MainThread, onTimer>};
const EditorLink kLink = {&kGui, &kTimerSupport, &editorExtension};

} // namespace

const EditorLink& editorLink() { return kLink; }

void setViewFactory(Window::ViewFactory factory) { viewFactory() = std::move(factory); }

} // namespace vel::ui
