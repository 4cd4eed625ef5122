/*
 * Binds a control to its parameter definition once, at construction, and answers the parameter and
 * help queries from it, with nothing when none was found.
 */
#include "vel/ui/widget.h"

#include "vel/shell/plugin.h"

namespace vel::ui {

Control::Control(Plugin* plugin, uint32_t paramId, Rect bounds) : Widget(bounds), plugin(plugin), def(nullptr)
{
    if (!plugin)
        return;
    for (const ParamDef& d : plugin->params().defs())
        if (d.id == paramId) {
            // Refers to the element itself, so the definitions must outlive the control.
            def = &d;
            break;
        }
}

std::optional<uint32_t> Control::paramAt() const
{
    if (!def)
        return std::nullopt;
    return def->id;
}

std::optional<Help> Control::help() const
{
    if (!def)
        return std::nullopt;
    return Help{std::string(def->name), std::string(def->help)};
}

} // namespace vel::ui
