#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "vel/hosting/hosted_plugin.h"

namespace vel::host {

// One NAME=VALUE of the command line, resolved against the plug-in's parameters.
struct ParamSetting {
    clap_id id = CLAP_INVALID_ID;
    std::string name;
    double value = 0.0;
};

// [main-thread] NAME is a parameter's name (any case), that name with underscores for spaces,
// or its id. VALUE goes through the plug-in's text_to_value first, as if typed into its editor;
// when the plug-in refuses it and it is a plain finite number, the number is the value itself.
// None with a one-line reason for an unknown parameter or a text nothing can read.
std::optional<ParamSetting> resolveSetting(const hosting::HostedPlugin& plugin, std::string_view assignment,
                                           std::string& error);

// [main-thread] Hands the value to the plug-in through the params flush, as a host does while
// the plug-in is not processing. False when the plug-in has no params extension.
bool applySetting(const hosting::HostedPlugin& plugin, const ParamSetting& setting);

} // namespace vel::host
