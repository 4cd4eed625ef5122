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

const clap_plugin_descriptor kDescriptor = {.clap_version = CLAP_VERSION_INIT,
                                            .id = "com.kavlo.demo-gain",
                                            .name = "Demo Gain",
                                            .vendor = "Kavlo",
                                            .url = "https://kavlo.com/plugins",
                                            .manual_url = "",
                                            .support_url = "",
                                            .version = "1.0.0",
                                            .description = "Stereo gain with presets and random settings",
                                            .features = kFeatures};

} // namespace

// Its own accent, so a picture shows at once which plug-in it is; no icon, so the header draws
// the fallback mark. In the record's order: descriptor, parameters, theme row, icon, editor,
// factory presets, kind, the effect.
const vel::Product kDemoGainProduct{
    &kDescriptor,           demoGainParams(),     vel::findTheme("amber"), {},
    &vel::ui::editorLink(), demoFactoryPresets(), vel::PluginKind::Effect, vel::makeEffect<DemoGain>};

} // namespace hox
