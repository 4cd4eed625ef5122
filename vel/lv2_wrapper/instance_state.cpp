// The state: the plug-in's own state text, the same as a CLAP host saves, stored under one key
// as a plain string, so every host and every machine reads it back.
#include "vel/lv2_wrapper/instance.h"

#include <lv2/atom/atom.h>

#include <cstring>

#include "vel/clap/text_streams.h"
#include "vel/lv2_wrapper/features.h"

namespace vel::lv2 {

LV2_URID Instance::map(const char* uri, const LV2_Feature* const* more) const
{
    const LV2_URID_Map* map = map_ ? map_ : static_cast<const LV2_URID_Map*>(findFeature(more, LV2_URID__map));
    return map ? map->map(map->handle, uri) : 0;
}

bool Instance::saveText(std::string& text) const
{
    if (!state_)
        return false;
    TextOutStream stream(text);
    return state_->save(plugin_, stream.stream());
}

bool Instance::loadText(const std::string& text)
{
    if (!state_)
        return false;
    TextInStream stream(text);
    const bool loaded = state_->load(plugin_, stream.stream());
    // The plug-in's notice of the loaded values, inside the load as a CLAP host would serve it.
    serviceMainThread();
    valuesChanged_.store(true);
    return loaded;
}

// The property that carries a control value the plug-in had not taken when the state was saved.
std::string Instance::controlKey(uint32_t index) const
{
    return entry_.uri + "#control-" + std::to_string(runner_.params()[index].id);
}

LV2_State_Status Instance::save(LV2_State_Store_Function store, LV2_State_Handle handle,
                                const LV2_Feature* const* features)
{
    const LV2_URID key = map(entry_.stateKey.c_str(), features);
    const LV2_URID type = map(LV2_ATOM__String, features);
    if (!key || !type)
        return LV2_STATE_ERR_NO_FEATURE;
    // The control values the host set that the plug-in has not taken yet belong to the state,
    // so that it agrees with the ports for a host that restores the one without the other.
    // Nothing runs while the plug-in is inactive: they go to it now, and into its text. While
    // active, a run may be under way on another thread (save may come during run) and the
    // plug-in takes values only from a run: they are stored beside the text, one property each.
    std::vector<PortRunner::Pending> pending;
    if (!active_) {
        runner_.flushChangedControlsWhileInactive();
        serviceMainThread();
    } else {
        pending = runner_.pendingControls();
    }
    std::string text;
    if (!saveText(text))
        return LV2_STATE_ERR_UNKNOWN;
    // An atom:String holds its terminating zero.
    LV2_State_Status status =
        store(handle, key, text.c_str(), text.size() + 1, type, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    const LV2_URID floatType = map(LV2_ATOM__Float, features);
    for (const PortRunner::Pending& p : pending) {
        const LV2_URID control = map(controlKey(p.index).c_str(), features);
        const float value = static_cast<float>(p.value);
        if (status == LV2_STATE_SUCCESS && control && floatType)
            status = store(handle, control, &value, sizeof value, floatType, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    }
    return status;
}

LV2_State_Status Instance::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                                   const LV2_Feature* const* features)
{
    const LV2_URID key = map(entry_.stateKey.c_str(), features);
    const LV2_URID stringType = map(LV2_ATOM__String, features);
    if (!key || !stringType)
        return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* data = retrieve(handle, key, &size, &type, &flags);
    if (!data)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != stringType)
        return LV2_STATE_ERR_BAD_TYPE;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0 && bytes[size - 1] == 0)
        --size;
    if (!loadText(std::string(bytes, size)))
        return LV2_STATE_ERR_UNKNOWN;
    // Restore is never called during a run. The state is newer than the ports' values.
    runner_.takeControlsAsHeld();
    // The control values saved beside the text.
    const LV2_URID floatType = map(LV2_ATOM__Float, features);
    for (uint32_t index = 0; index < runner_.params().size(); ++index) {
        const LV2_URID control = map(controlKey(index).c_str(), features);
        size_t valueSize = 0;
        uint32_t valueType = 0, valueFlags = 0;
        const void* value = control ? retrieve(handle, control, &valueSize, &valueType, &valueFlags) : nullptr;
        if (!value || valueType != floatType || valueSize != sizeof(float))
            continue;
        float given = 0.0f;
        std::memcpy(&given, value, sizeof given);
        if (active_)
            runner_.giveAtNextRun(index, given);
        else
            runner_.flushWhileInactive(runner_.params()[index].id, given);
    }
    serviceMainThread();
    return LV2_STATE_SUCCESS;
}

} // namespace vel::lv2
