// CPU time of one editor frame over every thread of the process (the software renderer's
// threads too), drawn by the windowless editor on the headless context, glFinish included. Each
// scene is drawn with damage (only what changed repainted over the kept frame) and whole (every
// frame painted from the background up).
#include <benchmark/benchmark.h>

#include "bench/editor_rig.h"

#include <string>

namespace {

// At rest: nothing changes. Meters: every frame each column puts out a segment and the readouts
// change (the bars falling, filled again every 24 frames). Knob: the gain knob dragged a step
// every frame. Menu: a parameter's menu open while the meters move under it. Inside: loud and
// soft peaks in turn that keep the meters inside their top segment, which shows no change.
enum Scene { Rest = 0, Meters = 1, Knob = 2, Menu = 3, Inside = 4 };
const char* const sceneNames[] = {"rest", "meters", "knob", "menu", "inside"};

// The bars fall 24 dB a second: one 2.5 dB segment (of 24 over 60 dB) in this much time.
constexpr double kSegmentFallSeconds = 2.5 / 24.0;

void EditorCpu(benchmark::State& state)
{
    const double zoom = static_cast<double>(state.range(0)) / 100.0;
    const auto scene = static_cast<Scene>(state.range(1));
    const bool damage = state.range(2) != 0;

    bench::EditorRig rig(zoom);
    if (!rig.ready()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    vel::ui::EditorView& view = *rig.view;
    view.damageDrawing = damage;
    const vel::ui::Point gain{96.0f, 140.0f};
    if (scene == Knob)
        view.feed(vel::ui::move(gain.x, gain.y)), view.feed(vel::ui::press(gain.x, gain.y));
    if (scene == Menu)
        view.feed(vel::ui::secondaryRelease(gain.x, gain.y));
    // The first frames compile the renderer's shaders and fill the glyph atlas.
    for (int i = 0; i < 5; ++i)
        rig.frame(1.0 / 60.0), glFinish();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const bool falling = scene == Meters || scene == Menu;
        if ((falling && frame % 24 == 1) || scene == Inside) {
            const float loud = scene == Inside && frame % 2 ? 0.9f : 0.99f;
            rig.ivra->peaks().inPeakL.store(loud);
            rig.ivra->peaks().inPeakR.store(loud);
            rig.ivra->peaks().outPeakL.store(loud);
            rig.ivra->peaks().outPeakR.store(loud);
        }
        if (scene == Knob)
            view.feed(vel::ui::move(gain.x, gain.y - static_cast<float>(frame % 40)));
        rig.frame(falling ? kSegmentFallSeconds : 1.0 / 60.0);
        glFinish();
    }
    state.SetLabel(std::to_string(view.pixelWidth()) + "x" + std::to_string(view.pixelHeight()) + " " +
                   sceneNames[scene] + (damage ? " damage" : " whole"));
    if (scene == Knob)
        view.feed(vel::ui::release());
}

} // namespace

BENCHMARK(EditorCpu)
    ->ArgNames({"zoom%", "scene", "damage"})
    ->ArgsProduct({{100, 200}, {Rest, Meters, Knob, Menu, Inside}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK_MAIN();
