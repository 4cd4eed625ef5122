// The editor's edits of the session's values, and the texts values are shown and typed as.
#include "vel/core/value_text.h"
#include "vel/shell/session.h"

namespace vel {

void Session::pushEdit(EditEvent event)
{
    editQueue_.push(event); // a full queue drops the event; the value is in force already
    observer_.editQueued();
}

void Session::beginEdit(uint32_t id)
{
    beginChange();
    pushEdit({EditEvent::GestureBegin, id, 0.0});
}

void Session::performEdit(uint32_t id, double x)
{
    const ParamDef* def = params_.find(id);
    if (!def)
        return;
    params_.set(id, x);
    pushEdit({EditEvent::Value, id, params_.value(id)});
    if (isStepped(def->kind))
        observer_.steppedValueChanged();
}

void Session::endEdit(uint32_t id)
{
    pushEdit({EditEvent::GestureEnd, id, 0.0});
    endChange();
}

bool Session::editFromText(uint32_t id, std::string_view text)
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

std::string Session::valueText(const ParamDef& def, double x) const
{
    ParamDef display = effect_.displayDef(def);
    if (needsMapping(def, display))
        x = fromNormalised(display, toNormalised(def, x));
    return formatValue(display, x);
}

double Session::displayValue(uint32_t id) const
{
    const ParamDef* def = params_.find(id);
    if (!def)
        return 0.0;
    return fromNormalised(effect_.displayDef(*def), toNormalised(*def, params_.value(id)));
}

std::optional<double> Session::storedFromText(const ParamDef& def, std::string_view text) const
{
    ParamDef display = effect_.displayDef(def);
    auto typed = parseValue(display, text);
    if (!typed)
        return std::nullopt;
    if (needsMapping(def, display))
        return fromNormalised(def, toNormalised(display, *typed));
    return clamp(def, *typed);
}

} // namespace vel
