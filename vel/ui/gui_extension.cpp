#include "vel/ui/gui_extension.h"

#include "vel/clap/guard.h"
#include "vel/platform/window_system.h"
#include "vel/shell/host_extension.h"
#include "vel/shell/plugin.h"
#include "vel/ui/editor_snapshot.h"
#include "vel/ui/own_ticks.h"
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

// [main-thread] One tick of the open editor, from the host's timer or the editor's own.
void tickEditor(Plugin& p)
{
    if (p.editor().busy())
        return;
    p.notices().onEditorTimer(p.session().editQueue());
    p.editor().tick();
}

bool registerHostTimer(Plugin& p)
{
    auto* timers = hostExtension<clap_host_timer_support>(p.host(), CLAP_EXT_TIMER_SUPPORT);
    clap_id id = CLAP_INVALID_ID;
    if (!timers || !timers->register_timer || !timers->register_timer(p.host(), kTimerPeriodMs, &id))
        return false;
    p.editor().setTimerId(id);
    return true;
}

// [main-thread]
bool guiCreate(const clap_plugin* plugin, const char* api, bool floating)
{
    if (!isApiSupported(plugin, api, floating))
        return false;
    Plugin& p = self(plugin);
    auto window = std::make_unique<Window>(p, p.session().editorSettings().zoom, viewFactory());
    // One timer however often create is called: a second registration would tick twice.
    if (p.editor().timerId() == UINT32_MAX && !registerHostTimer(p)) {
        // Without ticks the editor would never draw nor answer a click: its own, or none.
        window->setOwnTicks(OwnTicks::start(p, kTimerPeriodMs, &tickEditor));
        if (!window->hasOwnTicks())
            return false;
    }
    p.editor().replace(std::move(window));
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
void onTimer(const clap_plugin* plugin, clap_id) { tickEditor(self(plugin)); }

// [main-thread] The editor's own timer descriptor, where the host offered no timer.
void onFd(const clap_plugin* plugin, int fd, clap_posix_fd_flags_t)
{
    if (EditorWindow* window = windowOf(plugin))
        window->ownTimerReady(fd);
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
// [main-thread] A key the host hands over itself; false leaves it to the host.
bool onHostKey(const clap_plugin* plugin, uint32_t key, uint32_t character, const char* typed, uint32_t modifiers)
{
    EditorWindow* window = windowOf(plugin);
    if (!window || key > VEL_KEY_DOWN)
        return false;
    static_assert(VEL_KEY_DOWN == static_cast<uint32_t>(platform::Key::Down) &&
                      VEL_KEY_CHARACTER == static_cast<uint32_t>(platform::Key::Character),
                  "the extension's keys are the view's");
    static_assert(uint32_t(VEL_KEY_SHIFT) == uint32_t(platform::kShift) &&
                      uint32_t(VEL_KEY_CTRL) == uint32_t(platform::kCtrl) &&
                      uint32_t(VEL_KEY_ALT) == uint32_t(platform::kAlt),
                  "the extension's modifiers are the view's");
    platform::ViewEvent event;
    event.type = platform::ViewEventType::KeyDown;
    event.key = static_cast<platform::Key>(key);
    event.character = character;
    event.modifiers = modifiers & (VEL_KEY_SHIFT | VEL_KEY_CTRL | VEL_KEY_ALT);
    return window->hostKey(event, typed ? std::string_view(typed) : std::string_view());
}

const clap_plugin_timer_support kTimerSupport = {guardOn<MainThread, onTimer>};
const vel_plugin_editor_keys kEditorKeys = {guardOn<MainThread, onHostKey, false>};
const clap_plugin_posix_fd_support kPosixFdSupport = {guardOn<MainThread, onFd>};

const void* extension(const char* id)
{
    // Only where descriptors exist: Windows hosts have no reactor to hand one to.
    if (!platform::kWin32Windows && id && std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
        return &kPosixFdSupport;
    if (id && std::strcmp(id, VEL_EXT_EDITOR_KEYS) == 0)
        return &kEditorKeys;
    return editorExtension(id);
}

const EditorLink kLink = {&kGui, &kTimerSupport, &extension};

} // namespace

const EditorLink& editorLink() { return kLink; }

void setViewFactory(Window::ViewFactory factory) { viewFactory() = std::move(factory); }

} // namespace vel::ui
