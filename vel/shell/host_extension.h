#pragma once
#include "vel/clap/host.h"

namespace vel {

// [thread-safe] The host's side of an extension, looked up anew at every use; null when it has
// none (a missing host or extension is never an error: the step that needs it is skipped).
template <typename T> const T* hostExtension(const clap_host* host, const char* id)
{
    if (!host || !host->get_extension)
        return nullptr;
    return static_cast<const T*>(host->get_extension(host, id));
}

} // namespace vel
