// The state: the plug-in's own state text, the same as a CLAP host saves, stored under one key
// as a plain string, so every host and every machine reads it back.
#include "vel/lv2_wrapper/instance.h"

#include <lv2/atom/atom.h>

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

LV2_State_Status Instance::save(LV2_State_Store_Function store, LV2_State_Handle handle,
                                const LV2_Feature* const* features)
{
    const LV2_URID key = map(entry_.stateKey.c_str(), features);
    const LV2_URID type = map(LV2_ATOM__String, features);
    if (!key || !type)
        return LV2_STATE_ERR_NO_FEATURE;
    std::string text;
    if (!saveText(text))
        return LV2_STATE_ERR_UNKNOWN;
    // An atom:String holds its terminating zero.
    return store(handle, key, text.c_str(), text.size() + 1, type, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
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
    return loadText(std::string(bytes, size)) ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}

} // namespace vel::lv2
