#include "vel/ui/gui_extension.h"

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

Window* windowOf(const clap_plugin* plugin)
{
    return dynamic_cast<Window*>(self(plugin).window.get());
}

const char* ourApi()
{
    // The very constant the CLAP headers name, as get_preferred_api must hand one of them out.
    return std::strcmp(platform::NativeView::windowApi(), CLAP_WINDOW_API_WIN32) == 0 ? CLAP_WINDOW_API_WIN32
                                                                                      : CLAP_WINDOW_API_X11;
}

// [main-thread] Only embedding in the host's window of this system: no floating window.
bool CLAP_ABI isApiSupported(const clap_plugin*, const char* api, bool floating) noexcept
{
    return !floating && api && std::strcmp(api, ourApi()) == 0;
}

// [main-thread]
bool CLAP_ABI getPreferredApi(const clap_plugin*, const char** api, bool* floating) noexcept
{
    if (api)
        *api = ourApi();
    if (floating)
        *floating = false;
    return true;
}

void unregisterTimer(Plugin& p)
{
    if (p.timerId == UINT32_MAX)
        return;
    if (auto* timers = p.hostExtension<clap_host_timer_support>(CLAP_EXT_TIMER_SUPPORT); timers && timers->unregister_timer)
        timers->unregister_timer(p.host, p.timerId);
    p.timerId = UINT32_MAX;
}

// [main-thread]
bool CLAP_ABI guiCreate(const clap_plugin* plugin, const char* api, bool floating) noexcept
{
    if (!isApiSupported(plugin, api, floating))
        return false;
    Plugin& p = self(plugin);
    try {
        // The old window goes only once the new one has taken its place.
        std::unique_ptr<EditorWindow> old = std::move(p.window);
        p.window = std::make_unique<Window>(p, p.zoom, viewFactory());
        old.reset();
    } catch (...) {
        return false;
    }
    // One timer however often create is called: a second registration would tick twice.
    if (p.timerId == UINT32_MAX) {
        if (auto* timers = p.hostExtension<clap_host_timer_support>(CLAP_EXT_TIMER_SUPPORT);
            timers && timers->register_timer) {
            clap_id id = CLAP_INVALID_ID;
            if (timers->register_timer(p.host, kTimerPeriodMs, &id))
                p.timerId = id;
        }
    }
    return true;
}

// [main-thread]
void CLAP_ABI guiDestroy(const clap_plugin* plugin) noexcept
{
    Plugin& p = self(plugin);
    unregisterTimer(p);
    p.window.reset();
}

// [main-thread] The editor has its own zoom.
bool CLAP_ABI guiSetScale(const clap_plugin*, double) noexcept { return false; }

// [main-thread]
bool CLAP_ABI guiGetSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) noexcept
{
    Window* window = windowOf(plugin);
    if (!window || !width || !height)
        return false;
    *width = static_cast<uint32_t>(window->pixelWidth());
    *height = static_cast<uint32_t>(window->pixelHeight());
    return true;
}

// [main-thread]
bool CLAP_ABI guiCanResize(const clap_plugin* plugin) noexcept { return self(plugin).canResize(); }

// [main-thread]
bool CLAP_ABI guiGetResizeHints(const clap_plugin* plugin, clap_gui_resize_hints* hints) noexcept
{
    if (!self(plugin).canResize() || !hints)
        return false;
    *hints = {true, true, false, 0, 0};
    return true;
}

// [main-thread]
bool CLAP_ABI guiAdjustSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) noexcept
{
    Window* window = windowOf(plugin);
    if (!window || !width || !height)
        return false;
    window->adjustSize(*width, *height);
    return true;
}

// [main-thread]
bool CLAP_ABI guiSetSize(const clap_plugin* plugin, uint32_t width, uint32_t height) noexcept
{
    Window* window = windowOf(plugin);
    try {
        return window && window->setSize(width, height);
    } catch (...) {
        return false;
    }
}

// [main-thread]
bool CLAP_ABI guiSetParent(const clap_plugin* plugin, const clap_window* parent) noexcept
{
    Window* window = windowOf(plugin);
    if (!window || !parent || !parent->api || std::strcmp(parent->api, ourApi()) != 0)
        return false;
    uintptr_t handle = std::strcmp(ourApi(), CLAP_WINDOW_API_WIN32) == 0
                           ? reinterpret_cast<uintptr_t>(parent->win32)
                           : static_cast<uintptr_t>(parent->x11);
    try {
        return window->setParent(handle);
    } catch (...) {
        return false;
    }
}

// [main-thread] Floating windows only, which this editor never is.
bool CLAP_ABI guiSetTransient(const clap_plugin*, const clap_window*) noexcept { return false; }
void CLAP_ABI guiSuggestTitle(const clap_plugin*, const char*) noexcept {}

// [main-thread]
bool CLAP_ABI guiShow(const clap_plugin* plugin) noexcept
{
    if (Window* window = windowOf(plugin))
        window->show();
    return true;
}

// [main-thread]
bool CLAP_ABI guiHide(const clap_plugin* plugin) noexcept
{
    if (Window* window = windowOf(plugin))
        window->hide();
    return true;
}

// [main-thread] The id is not compared: the plug-in registers one timer only.
void CLAP_ABI onTimer(const clap_plugin* plugin, clap_id) noexcept
{
    try {
        if (Window* window = windowOf(plugin))
            window->tick();
    } catch (...) {
    }
}

const clap_plugin_gui kGui = {isApiSupported, getPreferredApi, guiCreate,     guiDestroy,      guiSetScale,
                              guiGetSize,     guiCanResize,    guiGetResizeHints, guiAdjustSize, guiSetSize,
                              guiSetParent,   guiSetTransient, guiSuggestTitle, guiShow,         guiHide};
const clap_plugin_timer_support kTimerSupport = {onTimer};
const EditorLink kLink = {&kGui, &kTimerSupport, &editorExtension};

} // namespace

const EditorLink& editorLink() { return kLink; }

void setViewFactory(Window::ViewFactory factory) { viewFactory() = std::move(factory); }

} // namespace vel::ui
