#pragma once
#include "vel/shell/product.h"
#include "vel/shell/single_plugin_factory.h"

// The products' code lives in namespace hox, Kavlo's own (after the house's first mark); the
// framework's is vel.
namespace hox {

inline constexpr const char* kPluginId = "com.kavlo.ivra";

// Ivra as the framework makes it: its descriptor, parameters, teal theme row, icon, editor and
// effect (hox::Ivra).
extern const vel::Product kIvraProduct;

// The factory the framework makes of the record, as clap_entry hands it to a host.
inline const clap_plugin_factory& ivraFactory() { return vel::factoryOf<kIvraProduct>.clap; }

} // namespace hox
