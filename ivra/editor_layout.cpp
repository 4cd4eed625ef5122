// Ivra's editor: four numbered sections side by side under the header the window adds.
#include "ivra/param_table.h"
#include "ivra/utility.h"
#include "vel/ui/widget_host.h"
#include "vel/ui/widgets/choice.h"
#include "vel/ui/widgets/display.h"
#include "vel/ui/widgets/field.h"
#include "vel/ui/widgets/knob.h"
#include "vel/ui/widgets/meter.h"
#include "vel/ui/widgets/meter_scale.h"
#include "vel/ui/widgets/toggle.h"
#include "vel/ui/widgets/toggles.h"

namespace hox {

namespace {

using vel::Rect;
using namespace vel::ui;

// Places sections left to right with a 16-unit gap, all of one height.
struct SectionCursor {
    WidgetHost& host;
    float nextX = 16.0f;
    float top = 64.0f;
    float height = 280.0f;

    Rect addSection(float width, const char* title, int number)
    {
        Field* field = host.add<Field>(Rect{nextX, top, width, height}, title, number);
        nextX += width + 16.0f;
        return field->contentRect();
    }
};

} // namespace

void Utility::buildEditor(WidgetHost& host)
{
    constexpr float keyHeight = 32.0f;
    SectionCursor sections{host};

    const Rect output = sections.addSection(160.0f, "Output", 1);
    host.add<Knob>(this, kGain, Rect{output.x, output.y + 8.0f, output.w, Knob::height(false)}, 0);
    host.add<Toggle>(this, kGainCap,
                     Rect{output.x, output.y + output.h - keyHeight - 8.0f - keyHeight, output.w, keyHeight});
    host.add<Toggles>(this, Rect{output.x, output.y + output.h - keyHeight, output.w, keyHeight},
                      std::vector<std::pair<uint32_t, std::string>>{{kMute, ""}, {kDcFilter, "DC"}});

    const Rect stereo = sections.addSection(176.0f, "Stereo", 2);
    const float knobWidth = (stereo.w - 8.0f) / 2.0f;
    host.add<Knob>(this, kBalance, Rect{stereo.x, stereo.y + 24.0f, knobWidth, Knob::height(true)}, 1);
    host.add<Knob>(this, kWidth, Rect{stereo.x + stereo.w - knobWidth, stereo.y + 24.0f, knobWidth, Knob::height(true)},
                   1);
    host.add<Toggles>(this, Rect{stereo.x, stereo.y + stereo.h - keyHeight, stereo.w, keyHeight},
                      std::vector<std::pair<uint32_t, std::string>>{
                          {kPhaseLeft, "\xC3\x98L"}, {kPhaseRight, "\xC3\x98R"}, {kSwap, ""}});

    const Rect mono = sections.addSection(144.0f, "Mono", 3);
    host.add<Choice>(this, kMono, Rect{mono.x, mono.y + 8.0f, mono.w, keyHeight});
    host.add<Knob>(this, kMonoBelow, Rect{mono.x, mono.y + 8.0f + keyHeight + 24.0f, mono.w, Knob::height(true)}, 1);

    const Rect meters = sections.addSection(96.0f, "Meters", 4);
    MeterStyle style{24, 6.0f, false};
    fitSegmentHeight(style, meters.h - 14.0f);
    constexpr float meterWidth = 30.0f;
    const float inX = meters.x + 4.0f;
    const float outX = meters.x + meters.w - 4.0f - meterWidth;
    host.add<Display>(Rect{meters.x, meters.y, meters.w, meterHeightCompact(style)});
    host.add<Meter>(Rect{inX, meters.y, meterWidth, meterHeight(style)}, "In", &peaks_.inPeakL, &peaks_.inPeakR, style);
    host.add<MeterScale>(Rect{inX + meterWidth, meters.y, outX - (inX + meterWidth), meterHeight(style)}, style);
    host.add<Meter>(Rect{outX, meters.y, meterWidth, meterHeight(style)}, "Out", &peaks_.outPeakL, &peaks_.outPeakR,
                    style);
}

} // namespace hox
