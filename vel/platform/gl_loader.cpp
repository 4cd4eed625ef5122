#include "vel/platform/gl_loader.h"

#if defined(_WIN32)
#include "vel/platform/windows_api.h"
#else
#include <EGL/egl.h>
#endif

namespace vel::platform {

GlFunctions glFunctions;

namespace {

bool loaded = false;

using AnyFunction = void (*)();

#if defined(_WIN32)
AnyFunction findFunction(const char* name)
{
    // wglGetProcAddress knows only what lies beyond OpenGL 1.1 and answers some failures with
    // small integers instead of null; the 1.1 entry points are exports of opengl32 itself.
    PROC p = wglGetProcAddress(name);
    const auto bits = reinterpret_cast<intptr_t>(p);
    if (bits == 0 || bits == 1 || bits == 2 || bits == 3 || bits == -1) {
        HMODULE module = GetModuleHandleA("opengl32.dll");
        if (!module)
            return nullptr;
        p = GetProcAddress(module, name);
    }
    return reinterpret_cast<AnyFunction>(p);
}
#else
AnyFunction findFunction(const char* name)
{
    // The dispatch stubs that EGL hands out route to whichever context is current, so this
    // serves a GLX context as well.
    return reinterpret_cast<AnyFunction>(eglGetProcAddress(name));
}
#endif

} // namespace

bool loadGlFunctions() // [main-thread]
{
    GlFunctions table;
    bool complete = true;
#define VEL_GL_LOAD(type, name)                                                                                        \
    table.name = reinterpret_cast<type>(findFunction("gl" #name));                                                     \
    complete = complete && table.name != nullptr;
    VEL_GL_FUNCTIONS(VEL_GL_LOAD)
#undef VEL_GL_LOAD
    glFunctions = complete ? table : GlFunctions{};
    loaded = complete;
    return complete;
}

bool glFunctionsLoaded() { return loaded; }

} // namespace vel::platform
