#pragma once
// Ivra's windowless editor at a zoom on the headless OpenGL context, for the editor benchmarks.
#include "ivra/product.h"
#include "ivra/utility.h"
#include "vel/gfx/fonts.h"
#include "vel/gfx/gl_backend.h"
#include "vel/platform/headless_gl.h"
#include "vel/ui/editor_view.h"

#include <memory>

namespace bench {

struct EditorRig {
    explicit EditorRig(double zoom)
    {
        const clap_plugin_factory& factory = hox::ivraFactory();
        clap = factory.create_plugin(&factory, nullptr, hox::kPluginId);
        clap->init(clap);
        ivra = static_cast<hox::Utility*>(vel::Plugin::from(clap));
        ivra->session().editorSettings().zoom = zoom;
        view = std::make_unique<vel::ui::EditorView>(*ivra);
        if (gl.create(view->pixelWidth(), view->pixelHeight()))
            context = vel::createNanoVg();
        if (context && !vel::registerFonts(context)) {
            vel::deleteNanoVg(context);
            context = nullptr;
        }
    }
    ~EditorRig()
    {
        if (context) {
            view->releaseKeptFrame();
            vel::deleteNanoVg(context);
        }
        view.reset();
        clap->destroy(clap);
    }
    EditorRig(const EditorRig&) = delete;
    EditorRig& operator=(const EditorRig&) = delete;

    // False when there is no headless context, NanoVG or fonts here.
    bool ready() const { return context != nullptr; }
    // One frame into the headless framebuffer.
    void frame(double dt)
    {
        gl.bindFramebuffer();
        view->drawFrame(context, dt);
    }

    const clap_plugin* clap = nullptr;
    hox::Utility* ivra = nullptr;
    std::unique_ptr<vel::ui::EditorView> view;
    vel::platform::HeadlessGl gl;
    NVGcontext* context = nullptr;
};

} // namespace bench
