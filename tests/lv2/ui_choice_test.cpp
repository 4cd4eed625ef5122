// Which of Ivra.lv2's UIs real hosts take, read the way they read the bundle: lilv's data and
// suil's word on what a host's toolkit can show. Gtk3 hosts (Audacity 3.2, jalv.gtk3) take
// the first UI suil supports; one that suil must wrap needs a suil module, and Debian's
// Audacity 3.2 points suil at an empty module folder, so a wrapped UI never opens there. A Gtk3
// host must therefore come to the Gtk3 UI (shown as it is) before the X11 one; Gtk2 and Qt5
// hosts (Ardour, Qtractor) still get the X11 UI. And no UI may require what a host gives none:
// Audacity 3.2 and suil hand a UI these features and no others.
#include <gtest/gtest.h>

#include <lilv/lilv.h>
#include <lv2/data-access/data-access.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <suil/suil.h>

#include <set>
#include <string>

namespace {

constexpr const char* kIvra = "https://kavlo.com/plugins/ivra";

class Lv2UiChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = lilv_world_new();
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, IVRA_LV2_BUNDLE "/");
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
        LilvNode* uri = lilv_new_uri(world, kIvra);
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        ASSERT_NE(plugin, nullptr);
        uis = lilv_plugin_get_uis(plugin);
        ASSERT_NE(uis, nullptr);
    }
    void TearDown() override
    {
        lilv_uis_free(uis);
        lilv_world_free(world);
    }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvUIs* uis = nullptr;
};

struct HostToolkit {
    const char* name;
    const char* container;     // the host's UI type
    const char* expectedUi;    // the UI it takes
    const char* expectedClass; // the type suil shows it as
    unsigned wrapping;         // suil's answer: 1 shown as it is, 2 through a suil module
};

class Lv2UiChoiceByToolkit : public Lv2UiChoice, public ::testing::WithParamInterface<HostToolkit> {};

TEST_P(Lv2UiChoiceByToolkit, TheFirstUiTheHostCanShowIsTheRightOne)
{
    const HostToolkit& host = GetParam();
    LilvNode* container = lilv_new_uri(world, host.container);
    const LilvUI* chosen = nullptr;
    const LilvNode* type = nullptr;
    LILV_FOREACH(uis, i, uis)
    {
        const LilvUI* ui = lilv_uis_get(uis, i);
        if (lilv_ui_is_supported(ui, suil_ui_supported, container, &type)) {
            chosen = ui;
            break;
        }
    }
    lilv_node_free(container);
    ASSERT_NE(chosen, nullptr) << host.name << " can show none of the UIs";
    EXPECT_STREQ(lilv_node_as_uri(lilv_ui_get_uri(chosen)), host.expectedUi);
    EXPECT_STREQ(lilv_node_as_uri(type), host.expectedClass);
    EXPECT_EQ(suil_ui_supported(host.container, lilv_node_as_uri(type)), host.wrapping);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, Lv2UiChoiceByToolkit,
    ::testing::Values(HostToolkit{"Gtk3", LV2_UI__Gtk3UI, "https://kavlo.com/plugins/ivra#gtk3ui", LV2_UI__Gtk3UI, 1},
                      HostToolkit{"Gtk2", LV2_UI__GtkUI, "https://kavlo.com/plugins/ivra#ui", LV2_UI__X11UI, 2},
                      HostToolkit{"Qt5", LV2_UI__Qt5UI, "https://kavlo.com/plugins/ivra#ui", LV2_UI__X11UI, 2},
                      HostToolkit{"X11", LV2_UI__X11UI, "https://kavlo.com/plugins/ivra#ui", LV2_UI__X11UI, 1}),
    [](const ::testing::TestParamInfo<HostToolkit>& info) { return std::string(info.param.name); });

TEST_F(Lv2UiChoice, EachUiRequiresOnlyFeaturesHostsGive)
{
    const std::set<std::string> given = {
        LV2_UI__parent,      LV2_UI__resize, LV2_UI__portMap, LV2_INSTANCE_ACCESS_URI,
        LV2_DATA_ACCESS_URI, LV2_URID__map,  LV2_URID__unmap, LV2_OPTIONS__options,
    };
    LilvNode* required = lilv_new_uri(world, LV2_CORE__requiredFeature);
    int count = 0;
    LILV_FOREACH(uis, i, uis)
    {
        const LilvNode* ui = lilv_ui_get_uri(lilv_uis_get(uis, i));
        LilvNodes* features = lilv_world_find_nodes(world, ui, required, nullptr);
        LILV_FOREACH(nodes, f, features)
        EXPECT_TRUE(given.count(lilv_node_as_uri(lilv_nodes_get(features, f))))
            << lilv_node_as_uri(ui) << " requires " << lilv_node_as_uri(lilv_nodes_get(features, f));
        lilv_nodes_free(features);
        ++count;
    }
    lilv_node_free(required);
    EXPECT_EQ(count, 2);
}

} // namespace
