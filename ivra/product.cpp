#include "ivra/product.h"

#include "ivra/icon.h"
#include "ivra/ivra.h"
#include "ivra/param_table.h"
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
    IVRA_VERSION,
    "Gain, balance, width, phase, mono and meters",
    kFeatures,
};

} // namespace

const vel::Product kIvraProduct{
    .descriptor = &kDescriptor,
    .params = utilityParams(),
    .theme = &vel::tealTheme(),
    .icon = ivraIcon(),
    .editor = &vel::ui::editorLink(),
    .kind = vel::PluginKind::Effect,
    .makeEffect = vel::makeEffect<Ivra>,
};

} // namespace hox
