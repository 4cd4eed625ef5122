// The framework's modulation routing, which neither product uses: a knob whose parameter a
// source moves keeps drawing, and a source dragged out of its widget onto a knob is connected to
// that knob's parameter, but only where the routing accepts it; without a routing a knob takes
// no payload at all.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/state_plugin.h"
#include "vel/ui/widget_host.h"
#include "vel/ui/widgets/knob.h"

namespace {

using namespace vel;
using vel::ui::DragPayload;
using vel::ui::Knob;
using vel::ui::WidgetHost;

// Sources of kind "lfo"; LFO 2 may not reach parameter 1.
class Routing final : public Modulation {
public:
    bool modulates(uint32_t paramId) const override
    {
        for (const auto& [id, number] : connected)
            if (id == paramId)
                return true;
        return false;
    }
    bool accepts(uint32_t paramId, std::string_view kind, int32_t number) const override
    {
        return kind == "lfo" && !(paramId == 1 && number == 2);
    }
    void connect(uint32_t paramId, std::string_view, int32_t number) override
    {
        connected.push_back({paramId, number});
    }
    std::vector<std::pair<uint32_t, int32_t>> connected;
};

class ModulatedPlugin final : public vel::testing::StatePlugin {
public:
    Modulation* modulation() const override { return routing; }
    Routing* routing = nullptr;
};

// A widget that offers a source once it is dragged, as a modulation source's handle does.
class Source final : public ui::Widget {
public:
    Source(Rect bounds, int32_t number) : Widget(bounds), number(number) {}
    void draw(NVGcontext*) override {}
    std::optional<DragPayload> dragPayload() const override { return DragPayload{"lfo", number, "LFO"}; }
    int32_t number;
};

struct Editor {
    explicit Editor(Routing* routing)
    {
        plugin.routing = routing;
        host.reset(400.0f, 300.0f);
        host.add<Source>(Rect{0.0f, 0.0f, 40.0f, 40.0f}, 1);
        host.add<Source>(Rect{0.0f, 50.0f, 40.0f, 40.0f}, 2);
        knobs[0] = host.add<Knob>(&plugin, 0u, Rect{100.0f, 0.0f, 96.0f, Knob::height(false)}, 0);
        knobs[1] = host.add<Knob>(&plugin, 1u, Rect{220.0f, 0.0f, 96.0f, Knob::height(false)}, 0);
    }
    // Drags source `from` (its widget's centre) onto the middle of the knob's dial.
    void dragOnto(ui::Point from, const Knob& knob)
    {
        host.pointerMove(from, false);
        host.pointerPress(from, false, false);
        const ui::Point to{knob.bounds.x + knob.bounds.w / 2.0f, knob.bounds.y + 40.0f};
        host.pointerMove(to, false);
        host.pointerRelease();
    }
    ModulatedPlugin plugin;
    WidgetHost host;
    Knob* knobs[2] = {};
};

TEST(Modulation, ADroppedSourceIsConnectedWhereTheRoutingAcceptsIt)
{
    Routing routing;
    Editor editor(&routing);
    EXPECT_FALSE(editor.knobs[0]->animating());
    editor.dragOnto({20.0f, 20.0f}, *editor.knobs[0]); // LFO 1 onto parameter 0
    editor.dragOnto({20.0f, 70.0f}, *editor.knobs[1]); // LFO 2 onto parameter 1: declined
    editor.dragOnto({20.0f, 20.0f}, *editor.knobs[1]); // LFO 1 onto parameter 1
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{0u, 1}, {1u, 1}};
    EXPECT_EQ(routing.connected, expected);
    EXPECT_TRUE(editor.knobs[0]->animating()) << "a modulated knob keeps drawing";
}

TEST(Modulation, WithoutARoutingAKnobTakesNoPayload)
{
    Editor editor(nullptr);
    EXPECT_FALSE(editor.knobs[0]->acceptsPayload(DragPayload{"lfo", 1, "LFO"}));
    editor.dragOnto({20.0f, 20.0f}, *editor.knobs[0]);
    EXPECT_FALSE(editor.knobs[0]->animating());
}

} // namespace
