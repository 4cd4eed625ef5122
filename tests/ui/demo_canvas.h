#pragma once
// The demo's editor drawn on the headless canvas, one frame at a time as the window draws it,
// so the browser lays out its chips where a press finds them.
#include "tests/gfx/headless_canvas.h"
#include "tests/ui/demo_editor.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/theme.h"

namespace vel::test {

struct DemoCanvas : DemoEditor {
    // False without a headless OpenGL context.
    bool create(double zoom = 1.0)
    {
        plugin->session().editorSettings().zoom = zoom; // the header's zoom button shows it
        view->zoom = zoom;
        return canvas.create(view->pixelWidth(), view->pixelHeight());
    }
    void frame()
    {
        canvas.begin(palette::background, static_cast<float>(view->zoom));
        setCurrentTheme(plugin->theme());
        view->host.draw(canvas.context(), 1.0 / 60.0);
        canvas.end();
        setCurrentTheme(nullptr);
    }
    // Opens the browser with the bar's name field and draws a frame.
    void openBrowser()
    {
        if (!view->browser.open)
            click(centre(bar()->layout().name));
        frame();
    }

    HeadlessCanvas canvas;
};

} // namespace vel::test
