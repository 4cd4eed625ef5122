// The names a plug-in has in LV2, all made from its CLAP descriptor: the plug-in's URI is the
// maker's web address for its plug-ins followed by the last part of the CLAP id
// ("https://kavlo.com/plugins" and "com.kavlo.ivra" give "https://kavlo.com/plugins/ivra"), so
// it stays as stable as the id; a descriptor without an address gets a URN of the id.
#pragma once

#include <string>

#include "vel/clap/plugin.h"

namespace vel::lv2 {

// [main-thread] everything below.
std::string pluginUri(const clap_plugin_descriptor& descriptor);
// The editor, and the key under which the state text is saved.
std::string uiUri(const clap_plugin_descriptor& descriptor);
std::string gtk3UiUri(const clap_plugin_descriptor& descriptor); // the same editor as a Gtk3 widget
std::string stateKeyUri(const clap_plugin_descriptor& descriptor);

} // namespace vel::lv2
