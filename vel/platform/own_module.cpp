#include "vel/platform/own_module.h"

#ifdef _WIN32
#include "vel/platform/windows_api.h"
#else
#include <dlfcn.h>
#endif

namespace vel::platform {
namespace {

// Any address inside this module identifies it.
void anchor() {}

#ifdef _WIN32
HMODULE ownModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&anchor), &module);
    return module;
}
#endif

} // namespace

#ifdef _WIN32
void* ownModuleHandle() { return ownModule(); }

std::wstring ownWindowClass(const wchar_t* kind)
{
    wchar_t buffer[96];
    wsprintfW(buffer, L"vel-%.32s-%p", kind, reinterpret_cast<void*>(&anchor));
    return buffer;
}
#endif

std::string ownModulePath()
{
#ifdef _WIN32
    wchar_t wide[32768];
    const DWORD n = GetModuleFileNameW(ownModule(), wide, static_cast<DWORD>(sizeof wide / sizeof wide[0]));
    if (n == 0 || n >= sizeof wide / sizeof wide[0])
        return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), path.data(), bytes, nullptr, nullptr);
    return path;
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&anchor), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
#endif
}

void* ownModuleSymbol(const char* name)
{
#ifdef _WIN32
    HMODULE module = ownModule();
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
#else
    const std::string path = ownModulePath();
    if (path.empty())
        return nullptr;
    // Already loaded (this code runs inside it): only a new reference, dropped at once; the
    // module stays loaded for as long as its host keeps it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle);
    return symbol;
#endif
}

} // namespace vel::platform
