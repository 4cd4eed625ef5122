#pragma once
#include <functional>
#include <string>
#include <vector>

#include "vel/hosting/hosted_plugin.h"

namespace vel::host {

// [main-thread] What a host learns about a loaded plug-in before it runs it: the descriptor
// with its features, the extensions it answers, its audio and note ports, and every parameter
// with id, name, range, default, flags and the text of its default value. Several lines of
// text, each ending in a line feed.
std::string infoReport(const hosting::HostedPlugin& plugin);

// The "Parameters: N" table of that report, for any format whose parameters are described as
// CLAP's are; valueText gives the text of a value.
std::string parameterTable(const std::vector<clap_param_info>& infos,
                           const std::function<std::string(clap_id, double)>& valueText);

} // namespace vel::host
