#pragma once
#include "vel/clap/clap.h"

namespace hox {

inline constexpr const char* kPluginId = "com.kavlo.ivra";

const clap_plugin_descriptor& ivraDescriptor();
const clap_plugin_factory& ivraFactory();

// What clap_entry's get_factory answers: the plug-in factory for its id, null for every other.
const void* ivraGetFactory(const char* factoryId);

} // namespace hox
