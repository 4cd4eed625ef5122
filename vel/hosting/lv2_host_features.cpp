#include "vel/hosting/lv2_host_features.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>

#include <cstring>

namespace vel::hosting {

Lv2HostFeatures::Lv2HostFeatures(UridMap& urids) : urids_(urids)
{
    map_ = {LV2_URID__map, urids_.mapFeatureData()};
    unmap_ = {LV2_URID__unmap, urids_.unmapFeatureData()};
    optionsFeature_ = {LV2_OPTIONS__options, options_.data()};
    bounded_ = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
    list_ = {&map_, &unmap_, &optionsFeature_, &bounded_, nullptr};
    announce(48000.0, 1);
}

bool Lv2HostFeatures::offers(const char* uri)
{
    for (const char* offered : {LV2_URID__map, LV2_URID__unmap, LV2_OPTIONS__options, LV2_BUF_SIZE__boundedBlockLength})
        if (uri && std::strcmp(uri, offered) == 0)
            return true;
    return false;
}

void Lv2HostFeatures::announce(double sampleRate, uint32_t maxBlock)
{
    // Bounded block length: the plug-in is told the longest and shortest run it will see.
    minBlock_ = 0;
    maxBlock_ = static_cast<int32_t>(maxBlock);
    nominalBlock_ = static_cast<int32_t>(maxBlock);
    sampleRate_ = static_cast<float>(sampleRate);
    const LV2_URID intType = urids_.map(LV2_ATOM__Int), floatType = urids_.map(LV2_ATOM__Float);
    options_ = {{
        {LV2_OPTIONS_INSTANCE, 0, urids_.map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), intType, &minBlock_},
        {LV2_OPTIONS_INSTANCE, 0, urids_.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), intType, &maxBlock_},
        {LV2_OPTIONS_INSTANCE, 0, urids_.map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), intType,
         &nominalBlock_},
        {LV2_OPTIONS_INSTANCE, 0, urids_.map(LV2_PARAMETERS__sampleRate), sizeof(float), floatType, &sampleRate_},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    }};
}

} // namespace vel::hosting
