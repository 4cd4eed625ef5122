#pragma once
// A private extension of this framework's plug-ins, for the framework's own tools: the editor
// drawn without a window into the framebuffer that the caller has bound on its current OpenGL
// context. The caller reads the pixels back itself; the plug-in writes no file.
#include "vel/clap/plugin.h"

static CLAP_CONSTEXPR const char VEL_EXT_EDITOR_SNAPSHOT[] = "vel.editor-snapshot/1";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vel_editor_snapshot {
    // [main-thread] Lays the editor out at the zoom (clamped to 0.5 to 3) with a NanoVG context
    // on the OpenGL context current now. False when there is none or NanoVG cannot start.
    bool(CLAP_ABI* open)(const clap_plugin_t* plugin, double zoom);
    // [main-thread] The pixel size of the open editor; 0 by 0 when none is open.
    void(CLAP_ABI* get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    // [main-thread] Help mode, with the pointer over the control whose help title is `control`
    // (any case; a parameter's name, a meter's label); empty: the plug-in's own description.
    // False when nothing has that title.
    bool(CLAP_ABI* show_help)(const clap_plugin_t* plugin, const char* control);
    // [main-thread] The menu a right click opens over the named parameter's control; false
    // when no control shows that parameter.
    bool(CLAP_ABI* open_menu)(const clap_plugin_t* plugin, const char* control);
    // [main-thread] Draws one frame, dt seconds after the previous one.
    bool(CLAP_ABI* draw)(const clap_plugin_t* plugin, double dt);
    // [main-thread] Releases the editor and its NanoVG context while the OpenGL context is
    // still current. Call before destroying the plug-in.
    void(CLAP_ABI* close)(const clap_plugin_t* plugin);
} vel_editor_snapshot_t;

#ifdef __cplusplus
}
#endif

namespace vel::ui {

// The editor layer's extensions beyond the window's: what a plug-in answers for `id`, or null.
// [thread-safe] (get_extension)
const void* editorExtension(const char* id);

} // namespace vel::ui
