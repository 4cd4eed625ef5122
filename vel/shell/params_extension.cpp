// "clap.params": the session's parameters, their texts, and the flush outside process.
#include <algorithm>
#include <cstring>

#include "vel/clap/guard.h"
#include "vel/clap/param_value_event.h"
#include "vel/core/value_text.h"
#include "vel/shell/extensions.h"
#include "vel/shell/param_events.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

Plugin* self(const clap_plugin* plugin) { return Plugin::from(plugin); }
using shell::copyName;

// --- "clap.params" ---

uint32_t CLAP_ABI paramsCount(const clap_plugin* plugin) { return self(plugin)->params().count(); } // [main-thread]

// [main-thread]
bool CLAP_ABI paramsGetInfo(const clap_plugin* plugin, uint32_t index, clap_param_info* info)
{
    Plugin* p = self(plugin);
    if (!info || index >= p->params().count())
        return false;
    const ParamDef& def = p->params().defs()[index];
    std::memset(info, 0, sizeof *info);
    info->id = def.id;
    info->flags = def.hidden ? CLAP_PARAM_IS_HIDDEN : CLAP_PARAM_IS_AUTOMATABLE;
    if (isStepped(def.kind))
        info->flags |= CLAP_PARAM_IS_STEPPED;
    if (def.kind == ParamKind::Selection)
        info->flags |= CLAP_PARAM_IS_ENUM;
    info->cookie = nullptr;
    copyName(info->name, def.name);
    info->module[0] = 0;
    info->min_value = def.min;
    info->max_value = def.max;
    info->default_value = def.defaultValue;
    return true;
}

// [main-thread]
bool CLAP_ABI paramsGetValue(const clap_plugin* plugin, clap_id id, double* value)
{
    Plugin* p = self(plugin);
    if (!value || !p->params().find(id))
        return false;
    *value = p->params().value(id);
    return true;
}

// [main-thread]
bool CLAP_ABI paramsValueToText(const clap_plugin* plugin, clap_id id, double value, char* buffer, uint32_t size)
{
    Plugin* p = self(plugin);
    const ParamDef* def = p->params().find(id);
    if (!def || !buffer || size == 0)
        return false;
    std::string text = p->session().valueText(*def, value);
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return true;
}

// [main-thread]
bool CLAP_ABI paramsTextToValue(const clap_plugin* plugin, clap_id id, const char* text, double* value)
{
    Plugin* p = self(plugin);
    const ParamDef* def = p->params().find(id);
    if (!def || !text || !value)
        return false;
    auto stored = p->session().storedFromText(*def, text);
    if (!stored)
        return false;
    *value = *stored;
    return true;
}

// [active ? audio-thread : main-thread] never while process runs
void CLAP_ABI paramsFlush(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out)
{
    Plugin* p = self(plugin);
    if (shell::applyParamValues(p->session().params(), in, 0))
        p->notices().textsMayHaveChanged();
    p->notices().editsTaken();
    shell::flushEdits(p->session(), out);
}

using enum ThreadRule;
const clap_plugin_params kParams = {
    guardOn<MainThread, paramsCount, 0u>,          guardOn<MainThread, paramsGetInfo, false>,
    guardOn<MainThread, paramsGetValue, false>,    guardOn<MainThread, paramsValueToText, false>,
    guardOn<MainThread, paramsTextToValue, false>, guardOn<FlushThread, paramsFlush>};

} // namespace

const clap_plugin_params* shell::paramsExtension() { return &kParams; }

} // namespace vel
