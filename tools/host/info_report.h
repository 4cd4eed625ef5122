#pragma once
#include <string>

#include "vel/hosting/hosted_plugin.h"

namespace vel::host {

// [main-thread] What a host learns about a loaded plug-in before it runs it: the descriptor
// with its features, the extensions it answers, its audio and note ports, and every parameter
// with id, name, range, default, flags and the text of its default value. Several lines of
// text, each ending in a line feed.
std::string infoReport(const hosting::HostedPlugin& plugin);

} // namespace vel::host
