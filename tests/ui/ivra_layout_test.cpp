// Ivra's editor as the window builds it: the header, then the plug-in's widgets, in draw order,
// at their bounds in logical units.
#include "tests/ui/ivra_editor.h"
#include "vel/ui/widgets/choice.h"
#include "vel/ui/widgets/display.h"
#include "vel/ui/widgets/field.h"
#include "vel/ui/widgets/header.h"
#include "vel/ui/widgets/knob.h"
#include "vel/ui/widgets/meter.h"
#include "vel/ui/widgets/meter_scale.h"
#include "vel/ui/widgets/toggle.h"
#include "vel/ui/widgets/toggles.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace vel::ui {
namespace {

struct Expected {
    const std::type_info& type;
    Rect bounds;
    std::string what; // section title, parameter key, key captions or meter label
};

std::string whatOf(const Widget& w)
{
    if (const auto* field = dynamic_cast<const Field*>(&w))
        return field->number + " " + field->title;
    if (const auto* meter = dynamic_cast<const Meter*>(&w))
        return meter->label;
    if (const auto* row = dynamic_cast<const KeyRow*>(&w)) {
        std::string captions;
        for (const auto& key : row->keys)
            captions += (captions.empty() ? "" : "|") + key.caption;
        return captions;
    }
    if (const auto* knob = dynamic_cast<const Knob*>(&w))
        return knob->caption() + (knob->small ? " small" : " large");
    return {};
}

TEST(IvraLayout, HeaderAndSixteenWidgetsAtTheirBounds)
{
    test::IvraEditor editor;
    const std::vector<Expected> expected = {
        {typeid(Header), {0, 0, 656, 48}, ""},
        {typeid(Field), {16, 64, 160, 280}, "01 Output"},
        {typeid(Knob), {24, 98, 144, 123}, "Gain large"},
        {typeid(Toggle), {24, 264, 144, 32}, "0 dB Max"},
        {typeid(Toggles), {24, 304, 144, 32}, "Mute|DC"},
        {typeid(Field), {192, 64, 176, 280}, "02 Stereo"},
        {typeid(Knob), {200, 114, 76, 91}, "Balance small"},
        {typeid(Knob), {284, 114, 76, 91}, "Width small"},
        {typeid(Toggles), {200, 304, 160, 32}, "\xC3\x98L|\xC3\x98R|Swap"},
        {typeid(Field), {384, 64, 144, 280}, "03 Mono"},
        {typeid(Choice), {392, 98, 128, 32}, "Off|Full|Bass"},
        {typeid(Knob), {392, 154, 128, 91}, "Mono Below small"},
        {typeid(Field), {544, 64, 96, 280}, "04 Meters"},
        {typeid(Display), {552, 90, 80, 232}, ""},
        {typeid(Meter), {556, 90, 30, 246}, "In"},
        {typeid(MeterScale), {586, 90, 12, 246}, ""},
        {typeid(Meter), {598, 90, 30, 246}, "Out"},
    };
    const auto& widgets = editor.view->host.widgets();
    // The header, then the sixteen widgets of the four sections.
    ASSERT_EQ(widgets.size(), expected.size());
    for (size_t i = 0; i < widgets.size(); ++i) {
        SCOPED_TRACE(i);
        const Widget& w = *widgets[i];
        EXPECT_EQ(typeid(w), expected[i].type);
        EXPECT_EQ(w.bounds.x, expected[i].bounds.x);
        EXPECT_EQ(w.bounds.y, expected[i].bounds.y);
        EXPECT_EQ(w.bounds.w, expected[i].bounds.w);
        EXPECT_EQ(w.bounds.h, expected[i].bounds.h);
        EXPECT_EQ(whatOf(w), expected[i].what);
    }
    const auto& meter = dynamic_cast<const Meter&>(*widgets[14]);
    EXPECT_EQ(meter.style.segments, 24);
    EXPECT_EQ(meter.style.segmentHeight, 7.0f);
}

TEST(IvraLayout, RebuildAtAnotherZoomKeepsTheLogicalLayout)
{
    test::IvraEditor editor;
    editor.ivra->session().setZoom(2.0);
    editor.view->zoom = editor.ivra->session().editorSettings().zoom;
    editor.view->rebuild();
    EXPECT_EQ(editor.view->pixelWidth(), 1312);
    EXPECT_EQ(editor.view->pixelHeight(), 720);
    EXPECT_EQ(editor.view->host.widgets()[2]->bounds.y, 98.0f);
    const Point p = editor.view->toLogical(192, 276); // the Gain dial's centre in pixels
    EXPECT_EQ(editor.view->host.paramAt(p), std::optional<uint32_t>(hox::kGain));
}

} // namespace
} // namespace vel::ui
