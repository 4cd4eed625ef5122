// "clap.params" and the editor's edits on their way to the host.
#include <algorithm>
#include <cmath>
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

// [any-thread] never while process runs
void CLAP_ABI paramsFlush(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out)
{
    Plugin* p = self(plugin);
    if (shell::applyParamValues(p->params(), in, 0))
        p->textsMayHaveChanged();
    p->flushEdits(out);
}

const clap_plugin_params kParams = {guard<paramsCount, 0u>,          guard<paramsGetInfo, false>,
                                    guard<paramsGetValue, false>,    guard<paramsValueToText, false>,
                                    guard<paramsTextToValue, false>, guard<paramsFlush>};

} // namespace

const clap_plugin_params* shell::paramsExtension() { return &kParams; }

// --- editor edits ---

void Plugin::pushEdit(EditEvent event)
{
    const int32_t index = params_.indexOf(event.paramId);
    if (index >= 0)
        editGenerations_.queued(static_cast<uint32_t>(index), event);
    // A full queue drops the event; the value is in force already.
    if (!editQueue_.push(event) && index >= 0)
        editGenerations_.unqueued(static_cast<uint32_t>(index));
    ++catchUp_.pushes;
    if (auto* hostParams = hostExtension<clap_host_params>(CLAP_EXT_PARAMS); hostParams && hostParams->request_flush)
        hostParams->request_flush(host_);
}

void Plugin::beginEdit(uint32_t id)
{
    beginChange();
    gestures_.open(params_.indexOf(id));
}

void Plugin::performEdit(uint32_t id, double x)
{
    const int32_t index = params_.indexOf(id);
    if (index < 0)
        return;
    const double stored = params_.storedForm(static_cast<uint32_t>(index), x);
    // A value the store already holds (or a NaN) tells the host nothing and opens no gesture.
    if (std::isnan(stored) || !params_.storeAt(static_cast<uint32_t>(index), stored))
        return;
    if (gestures_.beginDue(index))
        pushEdit({EditEvent::GestureBegin, id, 0.0});
    pushEdit({EditEvent::Value, id, stored});
    if (isStepped(params_.defs()[static_cast<uint32_t>(index)].kind))
        textsMayHaveChanged();
}

void Plugin::endEdit(uint32_t id)
{
    if (gestures_.close(params_.indexOf(id)))
        pushEdit({EditEvent::GestureEnd, id, 0.0});
    endChange();
}

void Plugin::replaceQueuedEdits()
{
    for (uint32_t i = 0; i < params_.count(); ++i) {
        if (!editGenerations_.waiting(i))
            continue;
        editGenerations_.supersede(i);
        const uint32_t id = params_.defs()[i].id;
        pushEdit({EditEvent::GestureBegin, id, 0.0});
        pushEdit({EditEvent::Value, id, params_.valueAt(i)});
        pushEdit({EditEvent::GestureEnd, id, 0.0});
    }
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
        const int32_t index = params_.indexOf(edit.paramId);
        if (index >= 0 && !editGenerations_.stands(static_cast<uint32_t>(index), edit))
            continue; // a later setting replaced it
        if (!out || !out->try_push)
            continue;
        if (edit.kind == EditEvent::Value) {
            const clap_event_param_value event = paramValueEvent(edit.paramId, 0, edit.value);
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
