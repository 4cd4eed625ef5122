#include "vel/vst3_wrapper/param_table.h"

namespace vel::vst3 {

void ParamTable::read(const clap_plugin* plugin, const clap_plugin_params* params)
{
    infos_.clear();
    if (!params)
        return;
    const uint32_t count = params->count(plugin);
    for (uint32_t i = 0; i < count; ++i) {
        clap_param_info info{};
        if (params->get_info(plugin, i, &info))
            infos_.push_back(info);
    }
}

const clap_param_info* ParamTable::find(clap_id id) const
{
    for (const clap_param_info& info : infos_)
        if (info.id == id)
            return &info;
    return nullptr;
}

} // namespace vel::vst3
