#pragma once
#include <string>

namespace vel::platform {

// [main-thread] everything below.
// The file of the module (shared library or executable) this code is linked into.
std::string ownModulePath();

// An exported symbol of that same module, found by name as a loader would; null when absent.
void* ownModuleSymbol(const char* name);

#ifdef _WIN32
// The module's handle (its HINSTANCE), for the window classes it registers.
void* ownModuleHandle();
// A window class name of this loaded copy of the module for `kind`: two plug-in builds in one
// host must not share a window procedure that lives in only one of them.
std::wstring ownWindowClass(const wchar_t* kind);
#endif

} // namespace vel::platform
