// "vel.factory-presets/1": the presets the effect ships with, as their names and state texts.
#include <cstring>

#include "vel/clap/ext/vel_factory_presets.h"
#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"
#include "vel/state/preset_store.h"

namespace vel {
namespace {

// [main-thread]
uint32_t CLAP_ABI factoryPresetsCount(const clap_plugin* plugin)
{
    return static_cast<uint32_t>(Plugin::from(plugin)->factoryPresets().size());
}

// [main-thread]
bool CLAP_ABI factoryPresetsGet(const clap_plugin* plugin, uint32_t index, vel_factory_preset_info* info)
{
    const std::span<const FactoryPreset> presets = Plugin::from(plugin)->factoryPresets();
    if (!info || index >= presets.size())
        return false;
    const FactoryPreset& preset = presets[index];
    *info = {preset.name.data(),     static_cast<uint32_t>(preset.name.size()),
             preset.category.data(), static_cast<uint32_t>(preset.category.size()),
             preset.text.data(),     static_cast<uint32_t>(preset.text.size())};
    return true;
}

const vel_plugin_factory_presets kFactoryPresets = {guardOn<ThreadRule::MainThread, factoryPresetsCount, 0u>,
                                                    guardOn<ThreadRule::MainThread, factoryPresetsGet, false>};

} // namespace

const vel_plugin_factory_presets* shell::factoryPresetsExtension() { return &kFactoryPresets; }

} // namespace vel
