// "clap.params" and the editor's edits on their way to the host.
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
    std::string text = p->valueText(*def, value);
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
    auto stored = p->storedFromText(*def, text);
    if (!stored)
        return false;
    *value = *stored;
    return true;
}

// [active ? audio-thread : main-thread] never while process runs
void CLAP_ABI paramsFlush(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out)
{
    Plugin* p = self(plugin);
    if (shell::applyParamValues(p->params(), in, 0))
        p->textsMayHaveChanged();
    p->flushEdits(out);
}

using enum ThreadRule;
const clap_plugin_params kParams = {
    guardOn<MainThread, paramsCount, 0u>,          guardOn<MainThread, paramsGetInfo, false>,
    guardOn<MainThread, paramsGetValue, false>,    guardOn<MainThread, paramsValueToText, false>,
    guardOn<MainThread, paramsTextToValue, false>, guardOn<FlushThread, paramsFlush>};

} // namespace

const clap_plugin_params* shell::paramsExtension() { return &kParams; }

// --- editor edits ---

void Plugin::pushEdit(EditEvent event)
{
    editQueue_.push(event); // a full queue drops the event; the value is in force already
    ++catchUp_.pushes;
    if (auto* hostParams = hostExtension<clap_host_params>(CLAP_EXT_PARAMS); hostParams && hostParams->request_flush)
        hostParams->request_flush(host_);
}

void Plugin::beginEdit(uint32_t id)
{
    beginChange();
    pushEdit({EditEvent::GestureBegin, id, 0.0});
}

void Plugin::performEdit(uint32_t id, double x)
{
    const ParamDef* def = params_.find(id);
    if (!def)
        return;
    params_.set(id, x);
    pushEdit({EditEvent::Value, id, params_.value(id)});
    if (isStepped(def->kind))
        textsMayHaveChanged();
}

void Plugin::endEdit(uint32_t id)
{
    pushEdit({EditEvent::GestureEnd, id, 0.0});
    endChange();
}

bool Plugin::editFromText(uint32_t id, std::string_view text)
{
    const ParamDef* def = params_.find(id);
    if (!def)
        return false;
    auto stored = storedFromText(*def, text);
    if (!stored)
        return false;
    beginEdit(id);
    performEdit(id, *stored);
    endEdit(id);
    return true;
}

std::string Plugin::valueText(const ParamDef& def, double x) const
{
    ParamDef display = displayDef(def);
    if (needsMapping(def, display))
        x = fromNormalised(display, toNormalised(def, x));
    return formatValue(display, x);
}

double Plugin::displayValue(uint32_t id) const
{
    const ParamDef* def = params_.find(id);
    if (!def)
        return 0.0;
    return fromNormalised(displayDef(*def), toNormalised(*def, params_.value(id)));
}

std::optional<double> Plugin::storedFromText(const ParamDef& def, std::string_view text) const
{
    ParamDef display = displayDef(def);
    auto typed = parseValue(display, text);
    if (!typed)
        return std::nullopt;
    if (needsMapping(def, display))
        return fromNormalised(def, toNormalised(display, *typed));
    return clamp(def, *typed);
}

void Plugin::flushEdits(const clap_output_events* out)
{
    hostTakes_.fetch_add(1, std::memory_order_relaxed);
    EditEvent edit;
    while (editQueue_.pop(edit)) {
        if (!out || !out->try_push)
            continue;
        if (edit.kind == EditEvent::Value) {
            const clap_event_param_value event = paramValueEvent(0, edit.paramId, edit.value);
            out->try_push(out, &event.header);
        } else {
            clap_event_param_gesture event{};
            uint16_t type =
                edit.kind == EditEvent::GestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
            event.param_id = edit.paramId;
            out->try_push(out, &event.header);
        }
    }
}

} // namespace vel
