#include "tests/support/state_plugin.h"

#include "tests/support/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

namespace vel::testing {

const clap_plugin_descriptor& stateTestDescriptor()
{
    static const char* const features[] = {"audio-effect", nullptr};
    static const clap_plugin_descriptor descriptor = {
        CLAP_VERSION_INIT, "com.example.statetest", "State Test", "hox", "", "", "", "0.1", "state hooks", features};
    return descriptor;
}

StatePlugin::StatePlugin(const clap_host* host, const EditorLink* editor)
    : Plugin(host, {.descriptor = &stateTestDescriptor(), .params = testParams(), .editor = editor})
{}

void StatePlugin::saveExtras(std::vector<StateExtra>& extras)
{
    extras.insert(extras.end(), ownExtras.begin(), ownExtras.end());
}

void StatePlugin::saveTextItems(std::vector<TextItem>& items)
{
    for (const auto& [key, value] : notes)
        items.push_back({"note." + key, escapeStateValue(value)}); // item values stay on one line
}

void StatePlugin::loadTextItems(const std::vector<TextItem>& items)
{
    ++loadTextItemsCalls;
    notes.clear();
    for (const TextItem& item : items)
        if (item.name.rfind("note.", 0) == 0)
            notes[item.name.substr(5)] = unescapeStateValue(item.value);
}

void StatePlugin::diceParams(uint64_t seed)
{
    seeds.push_back(seed);
    if (!randomizes)
        return; // as an effect that does not randomise
    params().set(0, -60.0 + double(seed % 85));
    params().set(1, double((seed >> 8) % 201));
}

void StatePlugin::mutateParams(uint64_t seed)
{
    seeds.push_back(seed);
    if (!randomizes)
        return;
    // Always a real change: a step that the range would clamp away goes the other way.
    double step = seed % 2 ? 1.0 : -1.0;
    const ParamDef& def = *params().find(1);
    if (params().value(1) + step > def.max || params().value(1) + step < def.min)
        step = -step;
    params().set(1, params().value(1) + step);
}

void StatePluginTest::SetUp()
{
    base = scratchFolder(testFileName(), true).string();
    ::setenv("VEL_PRESETS", base.c_str(), 1);
    record = std::make_unique<hosting::HostRecord>();
    plugin = std::make_unique<StatePlugin>(&record->host);
}

void StatePluginTest::TearDown()
{
    plugin.reset();
    ::unsetenv("VEL_PRESETS");
}

void StatePluginTest::gesture(uint32_t id, double value)
{
    plugin->session().beginEdit(id);
    plugin->session().performEdit(id, value);
    plugin->session().endEdit(id);
}

void StatePluginTest::remake()
{
    plugin.reset();
    plugin = std::make_unique<StatePlugin>(&record->host);
}

std::string StatePluginTest::presetFolder() const { return base + "/com.example.statetest"; }

} // namespace vel::testing
