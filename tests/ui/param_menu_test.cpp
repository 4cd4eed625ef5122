// A parameter's context menu over Ivra's parameters, with a host that adds its own items.
#include "ivra/product.h"
#include "ivra/param_table.h"
#include "tests/ui/fake_menu_host.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/shell/plugin.h"
#include "vel/ui/param_menu.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/support/case_name.h"

namespace vel::ui {
namespace {

using test::FakeMenuHost;

class ParamMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        const clap_plugin_factory& factory = hox::ivraFactory();
        clap = factory.create_plugin(&factory, &fake.host, hox::kPluginId);
        ASSERT_NE(clap, nullptr);
        ASSERT_TRUE(clap->init(clap));
        plugin = Plugin::from(clap);
    }
    void TearDown() override
    {
        if (clap)
            clap->destroy(clap);
    }

    FakeMenuHost fake;
    const clap_plugin* clap = nullptr;
    Plugin* plugin = nullptr;
};

// kind, label, enabled, checked, number of children: the shape a test expects of one item.
struct Shape {
    int32_t kind;
    std::string label;
    bool enabled;
    bool checked;
    size_t children;
};

void expectShape(const std::vector<MenuItem>& items, const std::vector<Shape>& shapes)
{
    ASSERT_EQ(items.size(), shapes.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(items[i].kind, shapes[i].kind);
        EXPECT_EQ(items[i].label, shapes[i].label);
        EXPECT_EQ(items[i].enabled, shapes[i].enabled);
        EXPECT_EQ(items[i].checked, shapes[i].checked);
        EXPECT_EQ(items[i].children.size(), shapes[i].children);
    }
}

TEST_F(ParamMenu, ResetNamesTheDefaultInTheParametersOwnUnits)
{
    fake.offeredId = nullptr;
    struct Case {
        uint32_t id;
        const char* label;
    };
    const Case cases[] = {
        {hox::kGain, "Reset to 0.0 dB"},
        {hox::kWidth, "Reset to 100 %"},
        {hox::kMonoBelow, "Reset to 120 Hz"},
        {hox::kMono, "Reset to Off"},
    };
    // "0 dB Max" shows Gain on another scale; the reset item still names the stored default.
    plugin->params().set(hox::kGainCap, 1.0);
    for (const Case& c : cases) {
        const auto items = paramMenu(*plugin, c.id);
        expectShape(items, {{MenuItem::Action, c.label, true, false, 0}});
    }
    EXPECT_TRUE(paramMenu(*plugin, 99).empty()) << "no such parameter";
}

TEST_F(ParamMenu, ResetIsOneGestureAndOneUndoStep)
{
    fake.offeredId = nullptr;
    plugin->params().set(hox::kWidth, 150.0);
    auto items = paramMenu(*plugin, hox::kWidth);
    ASSERT_FALSE(items.empty());

    // The window wraps the press that chooses an item in one change.
    plugin->session().beginChange();
    items[0].action();
    plugin->session().endChange();
    EXPECT_EQ(plugin->params().value(hox::kWidth), 100.0);
    EXPECT_EQ(plugin->session().history().undo.size(), 1u);

    hosting::OutputEvents out;
    static_cast<const clap_plugin_params*>(plugin->clap()->get_extension(plugin->clap(), CLAP_EXT_PARAMS))
        ->flush(plugin->clap(), nullptr, out.list());
    ASSERT_EQ(out.events.size(), 3u);
    EXPECT_EQ(out.events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(out.events[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(out.events[1].value, 100.0);
    EXPECT_EQ(out.events[2].type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const auto& e : out.events)
        EXPECT_EQ(e.paramId, hox::kWidth);

    plugin->session().undo();
    EXPECT_EQ(plugin->params().value(hox::kWidth), 150.0);
}

// A title, two entries (one greyed) and a submenu, under either id of the extension.
class HostItems : public ParamMenu, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostItems, FollowTheResetItemAfterASeparator)
{
    fake.offeredId = GetParam();
    fake.script = [](const clap_context_menu_builder* b) {
        return FakeMenuHost::title(b, "Automation") && FakeMenuHost::entry(b, "Show Lane", 11) &&
               FakeMenuHost::entry(b, "Clear", 12, false) && FakeMenuHost::beginSubmenu(b, "Mode") &&
               FakeMenuHost::check(b, "Read", true, 21) && FakeMenuHost::check(b, "Write", false, 22) &&
               FakeMenuHost::endSubmenu(b);
    };
    const auto items = paramMenu(*plugin, hox::kWidth);
    EXPECT_EQ(fake.populatedFor.kind, uint32_t(CLAP_CONTEXT_MENU_TARGET_KIND_PARAM));
    EXPECT_EQ(fake.populatedFor.id, hox::kWidth);
    expectShape(items, {
                           {MenuItem::Action, "Reset to 100 %", true, false, 0},
                           {MenuItem::Separator, "", true, false, 0},
                           {MenuItem::Title, "Automation", false, false, 0},
                           {MenuItem::Action, "Show Lane", true, false, 0},
                           {MenuItem::Action, "Clear", false, false, 0},
                           {MenuItem::Submenu, "Mode", true, false, 2},
                       });
    expectShape(items[5].children,
                {{MenuItem::Check, "Read", true, true, 0}, {MenuItem::Check, "Write", true, false, 0}});

    // Choosing a host item asks the host to perform its action on this parameter.
    items[3].action();
    items[5].children[1].action();
    ASSERT_EQ(fake.performed.size(), 2u);
    EXPECT_EQ(fake.performed[0].actionId, 11u);
    EXPECT_EQ(fake.performed[1].actionId, 22u);
    for (const auto& p : fake.performed) {
        EXPECT_EQ(p.targetKind, uint32_t(CLAP_CONTEXT_MENU_TARGET_KIND_PARAM));
        EXPECT_EQ(p.targetId, hox::kWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(ExtensionIds, HostItems,
                         ::testing::Values(CLAP_EXT_CONTEXT_MENU, CLAP_EXT_CONTEXT_MENU_COMPAT),
                         vel::testing::PrintedCaseName());

TEST_F(ParamMenu, AnEndOfASubmenuWithoutItsBeginIsIgnored)
{
    fake.script = [](const clap_context_menu_builder* b) {
        EXPECT_TRUE(FakeMenuHost::endSubmenu(b));
        FakeMenuHost::entry(b, "A", 1);
        FakeMenuHost::beginSubmenu(b, "Sub");
        FakeMenuHost::entry(b, "B", 2);
        FakeMenuHost::endSubmenu(b);
        FakeMenuHost::endSubmenu(b); // one too many
        FakeMenuHost::entry(b, "C", 3);
        return true;
    };
    const auto items = paramMenu(*plugin, hox::kGain);
    expectShape(items, {
                           {MenuItem::Action, "Reset to 0.0 dB", true, false, 0},
                           {MenuItem::Separator, "", true, false, 0},
                           {MenuItem::Action, "A", true, false, 0},
                           {MenuItem::Submenu, "Sub", true, false, 1},
                           {MenuItem::Action, "C", true, false, 0},
                       });
    EXPECT_EQ(items[3].children[0].label, "B");
}

TEST_F(ParamMenu, KindsBeyondTitleAndItemsWithoutDataAreRefusedOneByOne)
{
    fake.script = [](const clap_context_menu_builder* b) {
        for (uint32_t kind = 0; kind <= CLAP_CONTEXT_MENU_ITEM_TITLE; ++kind)
            EXPECT_TRUE(b->supports(b, kind)) << kind;
        EXPECT_FALSE(b->supports(b, 6));
        EXPECT_FALSE(b->add_item(b, 6, nullptr));
        EXPECT_FALSE(b->add_item(b, CLAP_CONTEXT_MENU_ITEM_ENTRY, nullptr));
        EXPECT_FALSE(b->add_item(b, CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU, nullptr));
        EXPECT_TRUE(FakeMenuHost::separator(b));
        const clap_context_menu_entry unnamed{nullptr, true, 5};
        EXPECT_TRUE(b->add_item(b, CLAP_CONTEXT_MENU_ITEM_ENTRY, &unnamed));
        return true;
    };
    const auto items = paramMenu(*plugin, hox::kGain);
    expectShape(items, {
                           {MenuItem::Action, "Reset to 0.0 dB", true, false, 0},
                           {MenuItem::Separator, "", true, false, 0},
                           {MenuItem::Separator, "", true, false, 0},
                           {MenuItem::Action, "", true, false, 0},
                       });
}

TEST_F(ParamMenu, AHostThatFailsOrAddsNothingLeavesTheResetItemAlone)
{
    const std::function<bool(const clap_context_menu_builder*)> scripts[] = {
        [](const clap_context_menu_builder*) { return true; }, // adds nothing
        [](const clap_context_menu_builder* b) { return FakeMenuHost::entry(b, "Lost", 1) && false; },
    };
    for (const auto& script : scripts) {
        fake.script = script;
        expectShape(paramMenu(*plugin, hox::kGain), {{MenuItem::Action, "Reset to 0.0 dB", true, false, 0}});
    }
    fake.menu.populate = nullptr; // a broken extension table
    EXPECT_EQ(paramMenu(*plugin, hox::kGain).size(), 1u);
}

} // namespace
} // namespace vel::ui
