// GUI: the plug-in's window, embedded in a host window or floating.
#pragma once

#include "vel/clap/plugin.h"

static CLAP_CONSTEXPR const char CLAP_EXT_GUI[] = "clap.gui";

// Window systems. win32, x11 and wayland sizes are physical pixels, cocoa's are logical.
static const CLAP_CONSTEXPR char CLAP_WINDOW_API_WIN32[] = "win32";
static const CLAP_CONSTEXPR char CLAP_WINDOW_API_COCOA[] = "cocoa";
static const CLAP_CONSTEXPR char CLAP_WINDOW_API_X11[] = "x11";
static const CLAP_CONSTEXPR char CLAP_WINDOW_API_WAYLAND[] = "wayland"; // floating only

#ifdef __cplusplus
extern "C" {
#endif

typedef void* clap_hwnd;
typedef void* clap_nsview;
typedef unsigned long clap_xwnd;

typedef struct clap_window {
    const char* api; // CLAP_WINDOW_API_*
    union {
        clap_nsview cocoa;
        clap_xwnd x11;
        clap_hwnd win32;
        void* ptr; // other window systems
    };
} clap_window_t;

// How the host or window manager may resize the window.
typedef struct clap_gui_resize_hints {
    bool can_resize_horizontally;
    bool can_resize_vertically;

    // Only when both directions can resize.
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
} clap_gui_resize_hints_t;

typedef struct clap_plugin_gui {
    // [main-thread]
    bool(CLAP_ABI* is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);

    // *api must point at one of the CLAP_WINDOW_API_* constants.
    // [main-thread]
    bool(CLAP_ABI* get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);

    // Allocates the GUI; the window is shown later by show().
    // [main-thread]
    bool(CLAP_ABI* create)(const clap_plugin_t* plugin, const char* api, bool is_floating);

    // [main-thread]
    void(CLAP_ABI* destroy)(const clap_plugin_t* plugin);

    // Absolute scale factor; false when ignored (logical-pixel systems, or the plug-in asks the OS).
    // [main-thread]
    bool(CLAP_ABI* set_scale)(const clap_plugin_t* plugin, double scale);

    // [main-thread]
    bool(CLAP_ABI* get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);

    // Embedded windows only, as the three calls after it.
    // [main-thread & !floating]
    bool(CLAP_ABI* can_resize)(const clap_plugin_t* plugin);

    // [main-thread & !floating]
    bool(CLAP_ABI* get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);

    // Rounds the size to the nearest usable one without resizing.
    // [main-thread & !floating]
    bool(CLAP_ABI* adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);

    // [main-thread & !floating]
    bool(CLAP_ABI* set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);

    // [main-thread & !floating]
    bool(CLAP_ABI* set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);

    // Keeps the floating window above the given one.
    // [main-thread & floating]
    bool(CLAP_ABI* set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);

    // [main-thread & floating]
    void(CLAP_ABI* suggest_title)(const clap_plugin_t* plugin, const char* title);

    // [main-thread]
    bool(CLAP_ABI* show)(const clap_plugin_t* plugin);

    // Hides without freeing.
    // [main-thread]
    bool(CLAP_ABI* hide)(const clap_plugin_t* plugin);
} clap_plugin_gui_t;

typedef struct clap_host_gui {
    // The host should ask for the resize hints again.
    // [thread-safe & !floating]
    void(CLAP_ABI* resize_hints_changed)(const clap_host_t* host);

    // True if the host accepts the new size; it then does not call set_size().
    // [thread-safe & !floating]
    bool(CLAP_ABI* request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);

    // [thread-safe]
    bool(CLAP_ABI* request_show)(const clap_host_t* host);

    // [thread-safe]
    bool(CLAP_ABI* request_hide)(const clap_host_t* host);

    // The floating window was closed or the GUI connection lost; with was_destroyed the host
    // must call clap_plugin_gui.destroy().
    // [thread-safe]
    void(CLAP_ABI* closed)(const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;

#ifdef __cplusplus
}
#endif
