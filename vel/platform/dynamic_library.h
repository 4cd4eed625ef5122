#pragma once
#include <memory>
#include <string>

namespace vel::platform {

// A loaded shared library (dlopen or LoadLibrary), closed when the object goes.
// [main-thread] every operation.
class DynamicLibrary {
public:
    // Null with a one-line reason in error when the file cannot be loaded.
    static std::unique_ptr<DynamicLibrary> open(const std::string& path, std::string& error);
    ~DynamicLibrary();

    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The address of an exported symbol, or null.
    void* symbol(const char* name) const;

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

} // namespace vel::platform
