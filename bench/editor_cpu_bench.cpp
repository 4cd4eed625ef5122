// CPU time of one editor frame over every thread of the process (the software renderer's
// threads too), drawn by the windowless editor on the headless context, glFinish included. Each
// scene is drawn with damage (only what changed repainted over the kept frame) and whole (every
// frame painted from the background up).
#include <benchmark/benchmark.h>

#include "ivra/factory.h"
#include "ivra/param_table.h"
#include "ivra/utility.h"
#include "vel/gfx/fonts.h"
#include "vel/gfx/gl_backend.h"
#include "vel/platform/headless_gl.h"
#include "vel/ui/editor_view.h"

#include <memory>
#include <string>

namespace {

// At rest: nothing changes. Meters: a signal keeps them moving. Knob: the gain knob dragged a
// step every frame. Menu: a parameter's menu open while the meters move under it.
enum Scene { Rest = 0, Meters = 1, Knob = 2, Menu = 3 };
const char* const sceneNames[] = {"rest", "meters", "knob", "menu"};

void EditorCpu(benchmark::State& state)
{
    const double zoom = static_cast<double>(state.range(0)) / 100.0;
    const auto scene = static_cast<Scene>(state.range(1));
    const bool damage = state.range(2) != 0;

    const clap_plugin_factory& factory = hox::ivraFactory();
    const clap_plugin* clap = factory.create_plugin(&factory, nullptr, hox::kPluginId);
    clap->init(clap);
    auto* ivra = static_cast<hox::Utility*>(vel::Plugin::from(clap));
    ivra->editorSettings().zoom = zoom;
    {
        auto view = std::make_unique<vel::ui::EditorView>(*ivra);
        view->damageDrawing = damage;
        vel::platform::HeadlessGl gl;
        NVGcontext* context = nullptr;
        if (!gl.create(view->pixelWidth(), view->pixelHeight()) || !(context = vel::createNanoVg()) ||
            !vel::registerFonts(context)) {
            state.SkipWithError("no headless OpenGL context");
        } else {
            const vel::ui::Point gain{96.0f, 140.0f};
            if (scene == Knob)
                view->feed(vel::ui::move(gain.x, gain.y)), view->feed(vel::ui::press(gain.x, gain.y));
            if (scene == Menu)
                view->feed(vel::ui::secondaryRelease(gain.x, gain.y));
            // The first frames compile the renderer's shaders and fill the glyph atlas.
            for (int i = 0; i < 5; ++i)
                gl.bindFramebuffer(), view->drawFrame(context, 1.0 / 60.0), glFinish();
            int frame = 0;
            for (auto _ : state) {
                ++frame;
                if (scene == Meters || scene == Menu) {
                    const float loud = frame % 2 ? 0.9f : 0.4f;
                    ivra->peaks.inPeakL.store(loud);
                    ivra->peaks.inPeakR.store(loud * 0.8f);
                    ivra->peaks.outPeakL.store(loud * 0.6f);
                    ivra->peaks.outPeakR.store(loud * 0.5f);
                }
                if (scene == Knob)
                    view->feed(vel::ui::move(gain.x, gain.y - static_cast<float>(frame % 40)));
                gl.bindFramebuffer();
                view->drawFrame(context, 1.0 / 60.0);
                glFinish();
            }
            state.SetLabel(std::to_string(view->pixelWidth()) + "x" + std::to_string(view->pixelHeight()) + " " +
                           sceneNames[scene] + (damage ? " damage" : " whole"));
            if (scene == Knob)
                view->feed(vel::ui::release());
            view->releaseKeptFrame();
            vel::deleteNanoVg(context);
        }
    }
    clap->destroy(clap);
}

} // namespace

BENCHMARK(EditorCpu)
    ->ArgNames({"zoom%", "scene", "damage"})
    ->ArgsProduct({{100, 200}, {Rest, Meters, Knob, Menu}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK_MAIN();
