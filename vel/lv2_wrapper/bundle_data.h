// The bundle's data: manifest.ttl, the plug-in's .ttl and, when it ships presets, presets.ttl,
// written from what the built plug-in says of itself (its descriptor, its parameters with their
// keys, units and scales, its factory presets), in the port layout the instance runs with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vel/clap/clap.h"

namespace vel::lv2 {

// [main-thread] everything below.
struct PluginSummary {
    const clap_plugin_descriptor* descriptor = nullptr;
    std::string binary; // the binary's file name inside the bundle

    struct Param {
        clap_param_info info{};
        std::string key;   // the port symbol
        uint32_t unit = 0; // a VEL_PARAM_UNIT_ value
        bool logarithmic = false;
        std::vector<std::string> labels; // an enumeration's step texts, lowest first
    };
    std::vector<Param> params;

    struct Preset {
        std::string name;
        std::vector<double> values; // one a parameter, in parameter order
    };
    std::vector<Preset> presets;
};

// The file name of the plug-in's .ttl ("Ivra.ttl").
std::string pluginTtlName(const PluginSummary& summary);

std::string manifestTtl(const PluginSummary& summary);
std::string pluginTtl(const PluginSummary& summary);
std::string presetsTtl(const PluginSummary& summary); // empty without presets

} // namespace vel::lv2
