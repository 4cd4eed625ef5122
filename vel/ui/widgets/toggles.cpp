#include "vel/ui/widgets/toggles.h"

#include "vel/shell/plugin.h"

namespace vel::ui {

Toggles::Toggles(Plugin* plugin, Rect bounds, const std::vector<std::pair<uint32_t, std::string>>& entries)
    : KeyRow(plugin, bounds)
{
    for (const auto& [id, caption] : entries) {
        const ParamDef* param = findParam(id);
        keys.push_back({param, caption.empty() && param ? std::string(param->name) : caption});
    }
}

bool Toggles::isOn(size_t index) const
{
    const ParamDef* param = keys[index].param;
    return param && plugin->params().value(param->id) > 0.5;
}

void Toggles::activate(size_t index)
{
    const ParamDef* param = keys[index].param;
    if (!param)
        return;
    const bool wasOn = isOn(index);
    plugin->session().beginEdit(param->id);
    plugin->session().performEdit(param->id, wasOn ? 0.0 : 1.0);
    plugin->session().endEdit(param->id);
}

} // namespace vel::ui
