#include "vel/lv2_wrapper/uris.h"

#include <string_view>

namespace vel::lv2 {

std::string pluginUri(const clap_plugin_descriptor& descriptor)
{
    const std::string_view id = descriptor.id ? descriptor.id : "";
    std::string_view url = descriptor.url ? descriptor.url : "";
    if (url.empty() || id.empty())
        return "urn:clap:" + std::string(id);
    while (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    const size_t dot = id.rfind('.');
    return std::string(url) + "/" + std::string(dot == std::string_view::npos ? id : id.substr(dot + 1));
}

std::string uiUri(const clap_plugin_descriptor& descriptor) { return pluginUri(descriptor) + "#ui"; }
// Before "#ui" in URI order, which hosts that take the first UI they can show follow.
std::string gtk3UiUri(const clap_plugin_descriptor& descriptor) { return pluginUri(descriptor) + "#gtk3ui"; }
std::string stateKeyUri(const clap_plugin_descriptor& descriptor) { return pluginUri(descriptor) + "#state"; }

} // namespace vel::lv2
