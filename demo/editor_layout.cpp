// The demo gain's editor: three numbered sections under the preset bar the window adds.
#include "demo/demo_gain.h"
#include "demo/param_table.h"
#include "vel/ui/widget_host.h"
#include "vel/ui/widgets/field.h"
#include "vel/ui/widgets/knob.h"
#include "vel/ui/widgets/toggle.h"

namespace hox {

void DemoGain::buildEditor(vel::ui::WidgetHost& host)
{
    using vel::Rect;
    using namespace vel::ui;
    constexpr float top = 64.0f, height = 320.0f, knobTop = 56.0f;

    const Rect level = host.add<Field>(Rect{16.0f, top, 296.0f, height}, "Level", 1)->contentRect();
    host.add<Knob>(this, kDemoGain, Rect{level.x, level.y + knobTop, level.w, Knob::height(false)}, 0);

    const Rect stereo = host.add<Field>(Rect{328.0f, top, 400.0f, height}, "Stereo", 2)->contentRect();
    const float half = (stereo.w - 8.0f) / 2.0f;
    host.add<Knob>(this, kDemoPan, Rect{stereo.x, stereo.y + knobTop, half, Knob::height(false)}, 0);
    host.add<Knob>(this, kDemoWidth, Rect{stereo.x + stereo.w - half, stereo.y + knobTop, half, Knob::height(false)},
                   0);

    const Rect polarity = host.add<Field>(Rect{744.0f, top, 280.0f, height}, "Polarity", 3)->contentRect();
    host.add<Toggle>(this, kDemoPhase, Rect{polarity.x, polarity.y + knobTop + 40.0f, polarity.w, 32.0f});
}

} // namespace hox
