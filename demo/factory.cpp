#include "demo/factory.h"

#include "demo/demo_gain.h"
#include "vel/gfx/theme.h"
#include "vel/shell/single_plugin_factory.h"
#include "vel/ui/gui_extension.h"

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

// [thread-safe] Its own accent, so a picture shows at once which plug-in it is; no icon, so the
// header draws the fallback mark.
vel::Plugin* makeDemoGain(const clap_host* host, const clap_plugin_descriptor* descriptor)
{
    auto* plugin = new DemoGain(host, descriptor);
    plugin->setTheme(vel::findTheme("amber"));
    plugin->setKind(vel::Plugin::Effect);
    plugin->setEditorLink(&vel::ui::editorLink());
    return plugin;
}

constexpr vel::SinglePluginFactory kFactory{kDescriptor, makeDemoGain};

} // namespace

const clap_plugin_descriptor& demoGainDescriptor() { return kDescriptor; }

const void* demoGainGetFactory(const char* factoryId) { return kFactory.forId(factoryId); }

} // namespace hox
