#include "vel/hosting/lv2_urid_map.h"

namespace vel::hosting {
namespace {

LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<UridMap*>(handle)->map(uri);
}

const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    return static_cast<UridMap*>(handle)->unmap(urid);
}

} // namespace

UridMap::UridMap() : map_{this, mapCallback}, unmap_{this, unmapCallback} {}

LV2_URID UridMap::map(const char* uri)
{
    if (!uri)
        return 0;
    std::lock_guard<std::mutex> guard(lock_);
    auto [at, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
    if (added)
        uris_.push_back(&at->first);
    return at->second;
}

const char* UridMap::unmap(LV2_URID urid) const
{
    std::lock_guard<std::mutex> guard(lock_);
    if (urid == 0 || urid > uris_.size())
        return nullptr;
    return uris_[urid - 1]->c_str();
}

} // namespace vel::hosting
