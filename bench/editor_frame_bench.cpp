// One whole frame of Ivra's editor, drawn by the windowless editor on the headless OpenGL
// context (Mesa's software renderer here), every frame painted whole. "submit" times the main
// thread's share, drawFrame up to nvgEndFrame, with the renderer's work on the previous frame
// finished before; "finish" waits for the pixels too (glFinish), the whole price of a frame and
// what the window's frame cost measures.
#include <benchmark/benchmark.h>

#include "bench/editor_rig.h"

#include <string>

namespace {

// What the frame shows: the editor at rest; meters falling from a loud signal with the help
// panel open over a knob (the busiest frame this editor draws); or only the background, the
// renderer's floor.
enum Scene { Idle = 0, Busy = 1, Empty = 2 };

void EditorFrame(benchmark::State& state)
{
    const double zoom = static_cast<double>(state.range(0)) / 100.0;
    const auto scene = static_cast<Scene>(state.range(1));
    const bool finish = state.range(2) != 0;

    bench::EditorRig rig(zoom);
    if (!rig.ready()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    vel::ui::EditorView& view = *rig.view;
    // Every frame painted whole: this is the price of a whole frame.
    view.damageDrawing = false;
    if (scene == Busy)
        view.feed(vel::ui::press(560, 24)), view.feed(vel::ui::release()), view.feed(vel::ui::move(96, 140));
    if (scene == Empty)
        view.host.reset(view.host.width(), view.host.height());
    // The first frames compile the renderer's shaders and fill the glyph atlas.
    for (int i = 0; i < 5; ++i)
        rig.frame(1.0 / 60.0), glFinish();
    for (auto _ : state) {
        if (scene == Busy) {
            rig.ivra->peaks().inPeakL.store(0.9f);
            rig.ivra->peaks().inPeakR.store(0.7f);
            rig.ivra->peaks().outPeakL.store(0.5f);
            rig.ivra->peaks().outPeakR.store(0.4f);
        }
        rig.frame(1.0 / 60.0);
        if (finish) {
            glFinish();
        } else {
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::to_string(view.pixelWidth()) + "x" + std::to_string(view.pixelHeight()) +
                   (scene == Busy ? " busy" : " idle") + (finish ? " finish" : " submit"));
}

} // namespace

BENCHMARK(EditorFrame)
    ->ArgNames({"zoom%", "scene", "finish"})
    ->ArgsProduct({{100, 200}, {Idle, Busy, Empty}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
