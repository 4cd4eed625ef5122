// "vel.param-hints/1": each parameter's key, unit and scale, from its definition.
#include <cstring>

#include "vel/clap/ext/vel_param_hints.h"
#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

uint32_t unitOf(ParamKind kind)
{
    switch (kind) {
    case ParamKind::Decibels:
        return VEL_PARAM_UNIT_DECIBELS;
    case ParamKind::Percent:
        return VEL_PARAM_UNIT_PERCENT;
    case ParamKind::Hertz:
        return VEL_PARAM_UNIT_HERTZ;
    case ParamKind::Milliseconds:
        return VEL_PARAM_UNIT_MILLISECONDS;
    default:
        return VEL_PARAM_UNIT_NONE;
    }
}

// [main-thread]
bool CLAP_ABI paramHintsGet(const clap_plugin* plugin, clap_id id, vel_param_hints_info* info)
{
    const ParamDef* def = Plugin::from(plugin)->params().find(id);
    if (!def || !info)
        return false;
    std::memset(info, 0, sizeof *info);
    shell::copyName(info->key, def->key);
    info->unit = unitOf(def->kind);
    info->logarithmic = def->logarithmic;
    return true;
}

const vel_plugin_param_hints kParamHints = {guardOn<ThreadRule::MainThread, paramHintsGet, false>};

} // namespace

const vel_plugin_param_hints* shell::paramHintsExtension() { return &kParamHints; }

} // namespace vel
