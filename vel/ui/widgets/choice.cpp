#include "vel/ui/widgets/choice.h"

#include "vel/shell/plugin.h"

#include <cmath>

namespace vel::ui {

Choice::Choice(Plugin* plugin, uint32_t paramId, Rect bounds) : KeyRow(plugin, bounds)
{
    if (const ParamDef* param = findParam(paramId))
        for (std::string_view name : param->labels)
            keys.push_back({param, std::string(name)});
}

bool Choice::isOn(size_t index) const
{
    const ParamDef* param = keys[index].param;
    return static_cast<size_t>(std::trunc(plugin->params().value(param->id))) == index;
}

void Choice::activate(size_t index)
{
    const ParamDef* param = keys[index].param;
    plugin->session().beginEdit(param->id);
    plugin->session().performEdit(param->id, static_cast<double>(index));
    plugin->session().endEdit(param->id);
}

} // namespace vel::ui
