#include "demo/factory.h"

#include <cstring>

#include "demo/demo_gain.h"
#include "vel/gfx/theme.h"
#include "vel/ui/editor_snapshot.h"

namespace hox {
namespace {

const char* const kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_MIXING,
                                 CLAP_PLUGIN_FEATURE_STEREO, nullptr};

const clap_plugin_descriptor kDescriptor = {
    CLAP_VERSION_INIT,
    kDemoGainId,
    "Demo Gain",
    "Kavlo",
    "https://kavlo.com/plugins",
    "",
    "",
    "1.0.0",
    "Stereo gain with presets and random settings",
    kFeatures,
};

// The editor layer as far as it reaches without a window: the windowless editor for tools.
const vel::EditorLink editorLink{nullptr, nullptr, &vel::ui::editorExtension};

// [main-thread]
uint32_t CLAP_ABI getPluginCount(const clap_plugin_factory*) { return 1; }

// [main-thread]
const clap_plugin_descriptor* CLAP_ABI getPluginDescriptor(const clap_plugin_factory*, uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}

// [main-thread]
const clap_plugin* CLAP_ABI createPlugin(const clap_plugin_factory*, const clap_host* host, const char* pluginId)
{
    if (!pluginId || std::strcmp(pluginId, kDescriptor.id) != 0)
        return nullptr;
    DemoGain* plugin = nullptr;
    try {
        plugin = new DemoGain(host, &kDescriptor);
    } catch (...) { // out of memory: the host gets no plug-in, never an exception
        return nullptr;
    }
    // Its own accent, so a picture shows at once which plug-in it is; no icon, so the header
    // draws the fallback mark.
    plugin->setTheme(vel::findTheme("amber"));
    plugin->setKind(vel::Plugin::Effect);
    plugin->setEditorLink(&editorLink);
    return plugin->clap();
}

const clap_plugin_factory kFactory = {getPluginCount, getPluginDescriptor, createPlugin};

} // namespace

const clap_plugin_descriptor& demoGainDescriptor() { return kDescriptor; }

const void* demoGainGetFactory(const char* factoryId)
{
    if (factoryId && std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return &kFactory;
    return nullptr;
}

} // namespace hox
