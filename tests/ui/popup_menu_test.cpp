// The popup menu drawn on the headless canvas: panel placement, submenus, highlight and what a
// press runs, with the items a host adds to a parameter's menu.
#include "ivra/product.h"
#include "ivra/param_table.h"
#include "tests/gfx/golden.h"
#include "tests/gfx/headless_canvas.h"
#include "tests/ui/fake_menu_host.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/theme.h"
#include "vel/shell/plugin.h"
#include "vel/ui/editor_view.h"
#include "vel/ui/param_menu.h"
#include "vel/ui/popup_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include "tests/support/case_name.h"

namespace vel::ui {
namespace {

using test::FakeMenuHost;
using test::rgbaOf;

constexpr float editorW = 656.0f;
constexpr float editorH = 360.0f;

// Ivra created on a host that adds a title, two entries (one greyed) and a submenu.
class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas.create(656, 360)) << "no headless OpenGL context";
        setCurrentTheme(&tealTheme());
        fake.script = [](const clap_context_menu_builder* b) {
            return FakeMenuHost::title(b, "Automation") && FakeMenuHost::entry(b, "Show Lane", 11) &&
                   FakeMenuHost::entry(b, "Clear Automation", 12, false) && FakeMenuHost::beginSubmenu(b, "Mode") &&
                   FakeMenuHost::check(b, "Read", true, 21) && FakeMenuHost::check(b, "Write", false, 22) &&
                   FakeMenuHost::endSubmenu(b) && FakeMenuHost::beginSubmenu(b, "Empty") && FakeMenuHost::endSubmenu(b);
        };
        const clap_plugin_factory& factory = hox::ivraFactory();
        clap = factory.create_plugin(&factory, &fake.host, hox::kPluginId);
        ASSERT_TRUE(clap && clap->init(clap));
        plugin = Plugin::from(clap);
    }
    void TearDown() override
    {
        menu.reset();
        if (clap)
            clap->destroy(clap);
        setCurrentTheme(nullptr);
    }

    // Items: 0 reset, 1 separator, 2 title, 3 "Show Lane", 4 "Clear Automation" (greyed),
    // 5 "Mode" with two checks, 6 "Empty" without children.
    void open(Point anchor)
    {
        menu = std::make_unique<PopupMenu>(paramMenu(*plugin, hox::kWidth), anchor, editorW, editorH);
        draw();
    }
    void draw()
    {
        canvas.begin(palette::background);
        nvgSave(canvas.context());
        menu->draw(canvas.context());
        nvgRestore(canvas.context());
        canvas.end();
    }
    Point centreOf(size_t panel, size_t item) const
    {
        const Rect r = menu->itemRect(panel, item);
        return {r.x + r.w / 2.0f, r.y + r.h / 2.0f};
    }
    // A pixel inside an item's rectangle right of its highlight bar, clear of its label.
    test::Rgba itemGround(size_t panel, size_t item) const
    {
        const Rect r = menu->itemRect(panel, item);
        return canvas.pixel(static_cast<int>(r.x + 6), static_cast<int>(r.y + 3));
    }

    FakeMenuHost fake;
    const clap_plugin* clap = nullptr;
    Plugin* plugin = nullptr;
    test::HeadlessCanvas canvas;
    std::unique_ptr<PopupMenu> menu;
};

TEST_F(Menu, PanelOpensAtTheAnchorWithItemsStackedInsideItsMargin)
{
    open({100, 60});
    ASSERT_EQ(menu->panelCount(), 1u);
    const Rect r = menu->panelRect(0);
    EXPECT_EQ(r.x, 100.0f);
    EXPECT_EQ(r.y, 60.0f);
    EXPECT_GE(r.w, 150.0f);
    // 10 of margin, a separator of 9, a title of 24 and five items of 26.
    EXPECT_EQ(r.h, 10.0f + 9.0f + 24.0f + 5 * 26.0f);
    const float heights[] = {26, 9, 24, 26, 26, 26, 26};
    float top = 65.0f;
    for (size_t i = 0; i < 7; ++i) {
        const Rect ir = menu->itemRect(0, i);
        EXPECT_EQ(ir.x, 105.0f);
        EXPECT_EQ(ir.y, top) << i;
        EXPECT_EQ(ir.w, r.w - 10.0f);
        EXPECT_EQ(ir.h, heights[i]);
        top += heights[i];
    }
    EXPECT_TRUE(test::near(canvas.pixel(103, 150), rgbaOf(palette::well))) << "the box";
    EXPECT_TRUE(test::near(canvas.pixel(98, 150), rgbaOf(palette::background)));
}

TEST_F(Menu, MenuNearTheBottomRightCornerStaysFourUnitsInside)
{
    open({650, 355});
    const Rect r = menu->panelRect(0);
    EXPECT_EQ(r.x + r.w, editorW - 4.0f);
    EXPECT_EQ(r.y + r.h, editorH - 4.0f);
}

struct SubmenuCase {
    const char* name;
    float anchorX;
    bool toTheRight;
};

class Submenu : public Menu, public ::testing::WithParamInterface<SubmenuCase> {};

void PrintTo(const SubmenuCase& c, std::ostream* out) { *out << c.name; }

TEST_P(Submenu, HoverOpensItBesideTheParentWhereThereIsRoom)
{
    open({GetParam().anchorX, 60});
    const Rect parent = menu->panelRect(0);
    const Rect mode = menu->itemRect(0, 5);
    menu->pointerMove(centreOf(0, 5));
    ASSERT_EQ(menu->panelCount(), 2u);
    draw();
    const Rect sub = menu->panelRect(1);
    EXPECT_EQ(sub.y, mode.y - 5.0f) << "its first item level with the submenu item";
    if (GetParam().toTheRight)
        EXPECT_EQ(sub.x, parent.x + parent.w - 2.0f);
    else
        EXPECT_EQ(sub.x + sub.w, parent.x + 2.0f);
    EXPECT_GE(sub.x, 4.0f);
    EXPECT_LE(sub.x + sub.w, editorW - 4.0f);
    // The submenu item stays highlighted while its panel is open.
    EXPECT_TRUE(test::near(itemGround(0, 5), rgbaOf(tealTheme().dimAccent)));

    // Leaving every panel keeps the submenu open with nothing hovered in it.
    menu->pointerMove(centreOf(1, 0));
    EXPECT_EQ(menu->hoveredItem(1), 0);
    menu->pointerMove({2, 350});
    EXPECT_EQ(menu->panelCount(), 2u);
    EXPECT_EQ(menu->hoveredItem(1), -1);

    // Moving back to another item of the parent closes the submenu.
    menu->pointerMove(centreOf(0, 3));
    EXPECT_EQ(menu->panelCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sides, Submenu,
                         ::testing::Values(SubmenuCase{"room_on_the_right", 100.0f, true},
                                           SubmenuCase{"no_room_on_the_right", 420.0f, false}),
                         vel::testing::PrintedCaseName());

TEST_F(Menu, ASubmenuWithoutChildrenOpensNothing)
{
    open({100, 60});
    menu->pointerMove(centreOf(0, 6));
    EXPECT_EQ(menu->panelCount(), 1u);
    EXPECT_EQ(menu->hoveredItem(0), 6);
}

TEST_F(Menu, ADisabledItemNeitherHighlightsNorCloses)
{
    open({100, 60});
    menu->pointerMove(centreOf(0, 3));
    draw();
    EXPECT_TRUE(test::near(itemGround(0, 3), rgbaOf(tealTheme().dimAccent))) << "an enabled item lights";

    menu->pointerMove(centreOf(0, 4));
    draw();
    EXPECT_TRUE(test::near(itemGround(0, 4), rgbaOf(palette::well))) << itemGround(0, 4);
    EXPECT_TRUE(test::near(itemGround(0, 3), rgbaOf(palette::well))) << "the previous highlight goes";
    EXPECT_FALSE(menu->press(centreOf(0, 4)));
    EXPECT_TRUE(fake.performed.empty());
}

TEST_F(Menu, PressesThatChooseNothingKeepTheMenuOpen)
{
    open({100, 60});
    const Rect r = menu->panelRect(0);
    struct Case {
        const char* where;
        Point at;
    };
    const Case cases[] = {
        {"margin", {r.x + 2, r.y + 2}},
        {"separator", centreOf(0, 1)},
        {"title", centreOf(0, 2)},
        {"submenu", centreOf(0, 5)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(menu->press(c.at)) << c.where;
    EXPECT_TRUE(fake.performed.empty());
    EXPECT_TRUE(menu->press({20, 300})) << "a press outside closes it";
    EXPECT_TRUE(fake.performed.empty()) << "and runs nothing";
}

TEST_F(Menu, ChoosingAHostEntryPerformsItsActionId)
{
    open({100, 60});
    menu->pointerMove(centreOf(0, 5));
    draw();
    menu->pointerMove(centreOf(1, 1));
    EXPECT_TRUE(menu->press(centreOf(1, 1)));
    ASSERT_EQ(fake.performed.size(), 1u);
    EXPECT_EQ(fake.performed[0].actionId, 22u);
    EXPECT_EQ(fake.performed[0].targetKind, uint32_t(CLAP_CONTEXT_MENU_TARGET_KIND_PARAM));
    EXPECT_EQ(fake.performed[0].targetId, hox::kWidth);

    // The plug-in's own item resets the parameter.
    plugin->params().set(hox::kWidth, 30.0);
    open({100, 60});
    EXPECT_TRUE(menu->press(centreOf(0, 0)));
    EXPECT_EQ(plugin->params().value(hox::kWidth), 100.0);
    EXPECT_EQ(fake.performed.size(), 1u);
}

TEST_F(Menu, ARightClickOpensTheMenuOfTheControlUnderThePointer)
{
    EditorView view(*plugin);
    WidgetHost& host = view.host;
    plugin->params().set(hox::kWidth, 30.0);

    view.secondaryRelease({322, 159}, false); // the Width knob
    ASSERT_TRUE(host.menuOpen());
    canvas.begin(palette::background);
    host.draw(canvas.context(), 0.0);
    canvas.end();
    EXPECT_EQ(host.menu()->panelRect(0).x, 322.0f);
    EXPECT_EQ(host.menu()->panelRect(0).y, 159.0f);
    const Rect reset = host.menu()->itemRect(0, 0);
    view.primaryPress({reset.x + 10, reset.y + 10}, false, false);
    view.primaryRelease();
    EXPECT_FALSE(host.menuOpen());
    EXPECT_EQ(plugin->params().value(hox::kWidth), 100.0) << "the Width knob's own menu";
    EXPECT_EQ(plugin->session().history().undo.size(), 1u) << "choosing it is one undo step";

    view.secondaryRelease({322, 159}, false);
    ASSERT_TRUE(host.menuOpen());
    view.secondaryRelease({570, 200}, false);
    EXPECT_FALSE(host.menuOpen()) << "a meter has no parameter; the open menu closed first";
}

// A host may answer perform by loading a state, and the editor then rebuilds, destroying the
// open menu while its press is still running.
TEST_F(Menu, AnItemWhoseActionRebuildsTheEditorEndsThePressSafely)
{
    WidgetHost host;
    host.reset(editorW, editorH);
    int ran = 0;
    std::vector<MenuItem> items;
    items.push_back(MenuItem::makeAction("Load", [&] {
        ++ran;
        host.reset(editorW, editorH);
    }));
    host.openMenu(std::move(items), {100, 60});
    canvas.begin(palette::background);
    host.draw(canvas.context(), 0.0);
    canvas.end();
    const Rect item = host.menu()->itemRect(0, 0);
    host.pointerPress({item.x + 10, item.y + 10}, false, false);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(host.menuOpen());
}

// The menu of Width with its Mode submenu open and "Write" hovered, at zoom 1 and 2.
class MenuGolden : public Menu, public ::testing::WithParamInterface<int> {};

TEST_P(MenuGolden, MatchesTheKeptPicture)
{
    const int zoom = GetParam();
    test::HeadlessCanvas big;
    ASSERT_TRUE(big.create(420 * zoom, 260 * zoom));
    menu = std::make_unique<PopupMenu>(paramMenu(*plugin, hox::kWidth), Point{20, 20}, 420.0f, 260.0f);
    auto frame = [&] {
        big.begin(palette::background, static_cast<float>(zoom));
        menu->draw(big.context());
        big.end();
    };
    frame();
    menu->pointerMove(centreOf(0, 5));
    frame();
    menu->pointerMove(centreOf(1, 1));
    frame();
    const auto result = test::compareGolden(VEL_UI_GOLDEN_DIR, "menu_zoom" + std::to_string(zoom), big);
    EXPECT_TRUE(result.matched) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Zooms, MenuGolden, ::testing::Values(1, 2),
                         vel::testing::PrintedCaseName());

} // namespace
} // namespace vel::ui
