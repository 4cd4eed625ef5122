#pragma once
#include <string>

namespace vel::platform {

// The file of the module (shared library or executable) this code is linked into.
std::string ownModulePath();

// An exported symbol of that same module, found by name as a loader would; null when absent.
void* ownModuleSymbol(const char* name);

} // namespace vel::platform
