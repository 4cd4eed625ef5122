/*
 * The empty caption makes Toggles show the parameter's name.
 */
#include "vel/ui/widgets/toggle.h"

namespace vel::ui {

Toggle::Toggle(Plugin* plugin, uint32_t paramId, Rect bounds) : Toggles(plugin, bounds, {{paramId, std::string()}}) {}

} // namespace vel::ui
