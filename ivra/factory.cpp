/*
 * Describes the plug-in to CLAP hosts and creates its instances. A request by factory id goes to
 * kFactory, which ties the descriptor to makeIvra, where a new object gets its look, editor and
 * kind before it is handed over. The descriptor and factory are static, so references to them stay
 * valid while the library is loaded.
 */
#include "ivra/factory.h"

#include "ivra/icon.h"
#include "ivra/ivra.h"
#include "vel/gfx/theme.h"
#include "vel/shell/single_plugin_factory.h"
#include "vel/ui/gui_extension.h"

namespace hox {
namespace {

// Hosts read this list up to the null, which therefore has to stay last.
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

// [thread-safe] The object as the factory hands it over: Ivra's theme row, icon, editor and kind.
vel::Plugin* makeIvra(const clap_host* host, const clap_plugin_descriptor* descriptor)
{
    auto* plugin = new Ivra(host, descriptor);
    plugin->setTheme(&vel::tealTheme());
    plugin->setIcon(ivraIcon());
    plugin->setEditorLink(&vel::ui::editorLink());
    plugin->setKind(vel::Plugin::Effect);
    return plugin;
}

constexpr vel::SinglePluginFactory kFactory{kDescriptor, makeIvra};

} // namespace

const clap_plugin_descriptor& ivraDescriptor() { return kDescriptor; }
const clap_plugin_factory& ivraFactory() { return kFactory.clap; }

const void* ivraGetFactory(const char* factoryId) { return kFactory.forId(factoryId); }

} // namespace hox
