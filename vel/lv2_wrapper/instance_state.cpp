// The state: the plug-in's own state text, the same as a CLAP host saves, stored under one key
// as a plain string, so every host and every machine reads it back.
#include "vel/lv2_wrapper/instance.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <cstring>

namespace vel::lv2 {
namespace {

struct StringOut {
    std::string* text;
    static int64_t CLAP_ABI write(const clap_ostream* stream, const void* buffer, uint64_t size)
    {
        static_cast<StringOut*>(stream->ctx)->text->append(static_cast<const char*>(buffer), static_cast<size_t>(size));
        return static_cast<int64_t>(size);
    }
};
struct StringIn {
    const std::string* text;
    size_t pos = 0;
    static int64_t CLAP_ABI read(const clap_istream* stream, void* buffer, uint64_t size)
    {
        auto* self = static_cast<StringIn*>(stream->ctx);
        const size_t n = std::min<size_t>(static_cast<size_t>(size), self->text->size() - self->pos);
        std::memcpy(buffer, self->text->data() + self->pos, n);
        self->pos += n;
        return static_cast<int64_t>(n);
    }
};

} // namespace

LV2_URID Instance::map(const char* uri, const LV2_Feature* const* more) const
{
    const LV2_URID_Map* map = map_;
    if (!map && more)
        for (const LV2_Feature* const* f = more; *f; ++f)
            if ((*f)->URI && std::strcmp((*f)->URI, LV2_URID__map) == 0)
                map = static_cast<const LV2_URID_Map*>((*f)->data);
    return map ? map->map(map->handle, uri) : 0;
}

bool Instance::saveText(std::string& text) const
{
    if (!state_)
        return false;
    StringOut out{&text};
    const clap_ostream stream{&out, StringOut::write};
    return state_->save(plugin_, &stream);
}

bool Instance::loadText(const std::string& text)
{
    if (!state_)
        return false;
    StringIn in{&text};
    const clap_istream stream{&in, StringIn::read};
    const bool loaded = state_->load(plugin_, &stream);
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
