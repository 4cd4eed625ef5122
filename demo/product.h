#pragma once
#include "vel/shell/product.h"

// hox is Kavlo's namespace for its products' code; the framework's is vel. The demo gain as the
// framework makes it: descriptor (id com.kavlo.demo-gain), parameters, amber theme row, no icon,
// the editor, its factory presets and hox::DemoGain. Its factory is vel::factoryOf<record>.
namespace hox {
extern const vel::Product kDemoGainProduct;
} // namespace hox
