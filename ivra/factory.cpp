#include "ivra/factory.h"

#include <cstring>

#include "ivra/icon.h"
#include "ivra/ivra.h"
#include "vel/clap/guard.h"
#include "vel/gfx/theme.h"
#include "vel/ui/gui_extension.h"

namespace hox {
namespace {

const char* const kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_UTILITY,
                                 CLAP_PLUGIN_FEATURE_STEREO, nullptr};

const clap_plugin_descriptor kDescriptor = {
    CLAP_VERSION_INIT,
    kPluginId,
    "Ivra",
    "Kavlo",
    "https://kavlo.com/plugins",
    "",
    "",
    "1.0.0",
    "Gain, balance, width, phase, mono and meters",
    kFeatures,
};

// [thread-safe]
uint32_t CLAP_ABI getPluginCount(const clap_plugin_factory*) { return 1; }

// [thread-safe]
const clap_plugin_descriptor* CLAP_ABI getPluginDescriptor(const clap_plugin_factory*, uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}

// [thread-safe]
const clap_plugin* CLAP_ABI createPlugin(const clap_plugin_factory*, const clap_host* host, const char* pluginId)
{
    if (!pluginId || std::strcmp(pluginId, kDescriptor.id) != 0)
        return nullptr;
    auto* plugin = new Ivra(host, &kDescriptor);
    plugin->setTheme(&vel::tealTheme());
    plugin->setIcon(ivraIcon());
    plugin->setEditorLink(&vel::ui::editorLink());
    plugin->setKind(vel::Plugin::Effect);
    return plugin->clap();
}

const clap_plugin_factory kFactory = {vel::guard<getPluginCount, 0u>, vel::guard<getPluginDescriptor, nullptr>,
                                      vel::guard<createPlugin, nullptr>};

} // namespace

const clap_plugin_descriptor& ivraDescriptor() { return kDescriptor; }
const clap_plugin_factory& ivraFactory() { return kFactory; }

const void* ivraGetFactory(const char* factoryId)
{
    if (factoryId && std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return &kFactory;
    return nullptr;
}

} // namespace hox
