#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/support/test_params.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/shell/plugin.h"
#include "vel/state/preset_store.h"
#include "vel/state/state_text.h"

namespace vel::testing {

const clap_plugin_descriptor& stateTestDescriptor(); // vendor "hox", so the vendor folder is hox/vel

// A plug-in whose state hooks can be set from a test: text items, own extras, a factory
// table, resizing and randomising.
class StatePlugin : public Plugin {
public:
    // editor: the editor layer's tables the record names (none by default).
    explicit StatePlugin(const clap_host* host = nullptr, const EditorLink* editor = nullptr);

    void prepareAudio(double) override {}
    void process(const Stretch&) override {}
    std::pair<float, float> editorSize() const override { return {400.0f, 300.0f}; }
    void buildEditor(ui::WidgetHost&) override {}
    bool canResize() const override { return resizable; }

    void saveExtras(std::vector<StateExtra>& extras) override;
    void loadExtras(const std::vector<StateExtra>& extras) override { loadedExtras = extras; }
    void saveTextItems(std::vector<TextItem>& items) override;
    void loadTextItems(const std::vector<TextItem>& items) override;
    std::span<const FactoryPreset> factoryPresets() const override { return factory; }
    bool canRandomize() const override { return randomizes; }
    void diceParams(uint64_t seed) override;
    void mutateParams(uint64_t seed) override;

    bool resizable = false;
    bool randomizes = false;
    std::vector<StateExtra> ownExtras;        // added by saveExtras
    std::vector<StateExtra> loadedExtras;     // as loadExtras last received them
    std::map<std::string, std::string> notes; // the effect's own text items, "note.<key>"
    int loadTextItemsCalls = 0;
    std::vector<uint64_t> seeds;
    std::span<const FactoryPreset> factory;
};

// A StatePlugin on a recording host, with VEL_PRESETS set to a fresh folder of this test
// before the plug-in (and so its preset store) is made.
class StatePluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One editor gesture that sets a value, as a click or a short drag does.
    void gesture(uint32_t id, double value);
    // A new plug-in on the same host and folder, as after a restart.
    void remake();
    std::string presetFolder() const; // VEL_PRESETS followed by the plug-in id

    std::string base;
    std::unique_ptr<hosting::HostRecord> record;
    std::unique_ptr<StatePlugin> plugin;
};

} // namespace vel::testing
