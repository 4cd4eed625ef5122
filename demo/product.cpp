#include "demo/product.h"

#include "demo/demo_gain.h"
#include "demo/factory_presets.h"
#include "demo/param_table.h"
#include "vel/gfx/theme.h"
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

} // namespace

// Its own accent, so a picture shows at once which plug-in it is; no icon, so the header draws
// the fallback mark.
const vel::Product kDemoGainProduct{
    .descriptor = &kDescriptor,
    .params = demoGainParams(),
    .theme = vel::findTheme("amber"),
    .editor = &vel::ui::editorLink(),
    .factoryPresets = demoFactoryPresets(),
    .kind = vel::PluginKind::Effect,
    .makeEffect = vel::makeEffect<DemoGain>,
};

} // namespace hox
