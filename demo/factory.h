#pragma once
#include "vel/clap/clap.h"

namespace hox {

inline constexpr const char* kDemoGainId = "com.kavlo.demo-gain";

const clap_plugin_descriptor& demoGainDescriptor();

// What the demo's clap_entry answers: its plug-in factory for that id, null for every other.
const void* demoGainGetFactory(const char* factoryId);

} // namespace hox
