// The editor's edits of the session's values, and the texts values are shown and typed as.
#include <cmath>

#include "vel/core/value_text.h"
#include "vel/shell/session.h"

namespace vel {

void Session::pushEdit(EditEvent event)
{
    const int32_t index = params_.indexOf(event.paramId);
    if (index >= 0)
        editGenerations_.queued(static_cast<uint32_t>(index), event);
    // A full queue drops the event; the value is in force already.
    if (!editQueue_.push(event) && index >= 0)
        editGenerations_.unqueued(static_cast<uint32_t>(index));
    observer_.editQueued();
}

void Session::replaceQueuedEdits()
{
    for (uint32_t i = 0; i < params_.count(); ++i) {
        if (!editGenerations_.waiting(i))
            continue;
        editGenerations_.supersede(i);
        const uint32_t id = params_.defs()[i].id;
        pushEdit({EditEvent::GestureBegin, id, 0.0});
        pushEdit({EditEvent::Value, id, params_.valueAt(ParamIndex(i))});
        pushEdit({EditEvent::GestureEnd, id, 0.0});
    }
}

bool Session::takeEdit(EditEvent& edit)
{
    while (editQueue_.pop(edit)) {
        const int32_t index = params_.indexOf(edit.paramId);
        if (index < 0 || editGenerations_.stands(static_cast<uint32_t>(index), edit))
            return true;
    }
    return false; // every waiting edit was replaced by a later setting, or none waits
}

void Session::beginEdit(uint32_t id)
{
    beginChange();
    gestures_.open(params_.indexOf(id));
}

void Session::performEdit(uint32_t id, double x)
{
    const int32_t index = params_.indexOf(id);
    if (index < 0)
        return;
    const double stored = params_.storedForm(ParamIndex(index), x);
    // A value the store already holds (or a NaN) tells the host nothing and opens no gesture.
    if (std::isnan(stored) || !params_.storeAt(ParamIndex(index), stored))
        return;
    if (gestures_.beginDue(index))
        pushEdit({EditEvent::GestureBegin, id, 0.0});
    pushEdit({EditEvent::Value, id, stored});
    if (isStepped(params_.defs()[static_cast<uint32_t>(index)].kind))
        observer_.steppedValueChanged();
}

void Session::endEdit(uint32_t id)
{
    if (gestures_.close(params_.indexOf(id)))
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
