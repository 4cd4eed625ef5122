#include "vel/lv2_wrapper/module.h"

#include <memory>
#include <vector>

#include "vel/clap/guard.h"
#include "vel/lv2_wrapper/uris.h"
#include "vel/platform/own_module.h"

namespace vel::lv2 {
namespace {

struct Module {
    bool opened = false;
    const clap_plugin_entry* entry = nullptr;
    std::vector<std::unique_ptr<PluginEntry>> plugins;
};

// The entry is initialised once and stays so: LV2 has no call at unload, and the process
// ends the module with it.
Module& module()
{
    static Module m;
    if (m.opened)
        return m;
    m.opened = true;
    m.entry = static_cast<const clap_plugin_entry*>(platform::ownModuleSymbol("clap_entry"));
    if (!m.entry || !clap_version_is_compatible(m.entry->clap_version))
        return m;
    const std::string path = platform::ownModulePath();
    if (!m.entry->init(path.c_str()))
        return m;
    const auto* factory = static_cast<const clap_plugin_factory*>(m.entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (!factory)
        return m;
    const uint32_t count = factory->get_plugin_count(factory);
    for (uint32_t i = 0; i < count; ++i) {
        const clap_plugin_descriptor* descriptor = factory->get_plugin_descriptor(factory, i);
        if (!descriptor || !descriptor->id)
            continue;
        auto p = std::make_unique<PluginEntry>();
        p->factory = factory;
        p->descriptor = descriptor;
        p->uri = pluginUri(*descriptor);
        p->uiUri = uiUri(*descriptor);
        p->stateKey = stateKeyUri(*descriptor);
        fillPluginDescriptor(p->lv2);
        p->lv2.URI = p->uri.c_str();
        fillUiDescriptor(p->ui);
        p->ui.URI = p->uiUri.c_str();
        p->gtk3UiUri = gtk3UiUri(*descriptor);
        fillGtk3UiDescriptor(p->gtk3Ui);
        p->gtk3Ui.URI = p->gtk3UiUri.c_str();
        m.plugins.push_back(std::move(p));
    }
    return m;
}

} // namespace

const PluginEntry* moduleEntry(uint32_t index)
{
    return guarded<const PluginEntry*>(nullptr, [&]() -> const PluginEntry* {
        Module& m = module();
        return index < m.plugins.size() ? m.plugins[index].get() : nullptr;
    });
}

} // namespace vel::lv2
