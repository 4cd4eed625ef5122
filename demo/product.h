#pragma once
#include "vel/shell/product.h"
#include "vel/shell/single_plugin_factory.h"

// hox is Kavlo's namespace for its products' code; the framework's is vel.
namespace hox {

inline constexpr const char* kDemoGainId = "com.kavlo.demo-gain";

// The demo gain as the framework makes it: descriptor, parameters, amber theme row, no icon,
// the editor, its factory presets and the effect (hox::DemoGain).
extern const vel::Product kDemoGainProduct;

// The factory the framework makes of the record, as the demo's clap_entry hands it to a host.
inline const clap_plugin_factory& demoGainFactory() { return vel::factoryOf<kDemoGainProduct>.clap; }

} // namespace hox
