#pragma once
// The editor without a window: the widget host filled from the plug-in's layout, drawn on
// whatever OpenGL context is current, and driven by input records. The window adds the native
// view, the timer, the clock (double clicks, frame times) and the keyboard focus around it;
// tests and tools use it as it is on a headless context.
#include "vel/core/param_def.h"
#include "vel/gfx/kept_frame.h"
#include "vel/ui/browser_state.h"
#include "vel/ui/input.h"
#include "vel/ui/widget_host.h"

#include <cstdint>
#include <vector>

struct NVGcontext;

namespace vel {
class Plugin;
}

namespace vel::ui {

class EditorView {
public:
    // Takes the plug-in's logical size (the saved one, else editorSize()), fills the help
    // panel's texts and builds the widgets. [main-thread]
    explicit EditorView(Plugin& plugin);
    // Hosts close the editor also in the middle of a drag: the press ends there as a release
    // would end it, so the host's gesture and the undo step are closed. [main-thread]
    ~EditorView();
    EditorView(const EditorView&) = delete;
    EditorView& operator=(const EditorView&) = delete;

    // All [main-thread].
    // Drops every widget and lays the editor out again at the given logical size: the header
    // first, then the plug-in's widgets. A plug-in with factory presets also gets the preset bar
    // right after the header and the preset browser last, above everything else.
    void rebuild(float width, float height);
    void rebuild() { rebuild(host.width(), host.height()); }

    // Pixels are logical units times the zoom, rounded to the nearest integer, halves away
    // from zero.
    int pixelWidth() const;
    int pixelHeight() const;
    Point toLogical(double pixelX, double pixelY) const { return {float(pixelX / zoom), float(pixelY / zoom)}; }

    // What the framebuffer bound for a frame needs: the whole frame, or only what changed since
    // the frame before (it still holds the rest, or only the changed box of it is shown).
    enum class Present : uint8_t { Whole, Changed };
    // One frame into the framebuffer bound now: the plug-in's theme, prepareAll, viewport and
    // clear to black, then the widgets at the zoom. Without a context only the clear happens.
    // With damageDrawing the frame is kept offscreen and only what changed is painted again
    // over it (scissored to whole pixels), then the kept frame, or with Present::Changed only
    // its changed box, is copied into the target: the same pixels as a frame painted whole.
    // A target other than the last frame's, or of another size, gets the whole frame.
    // Returns the box of the target that was written (empty when nothing changed).
    PixelBox drawFrame(NVGcontext* context, double dt, Present present = Present::Changed);
    // The widgets' step of animation: ticks them by dt and keeps what that changed of their
    // looks for the next frame, which then takes no step of its own.
    void advance(double dt);
    bool advanced() const { return stepped; }
    // Whether the step changed anything a person would see.
    bool lookChanged() const { return !stepDamage.nothing(); }
    // The framebuffer that holds the whole last frame (the kept one, or the target when the
    // frame was painted straight into it), to read a capture from.
    uint32_t wholeFrame() const { return wholeFrameIn; }
    // The next frame is painted whole.
    void invalidate() { host.damage().addAll(); }
    // Deletes the kept frame's GL objects; before its context goes.
    void releaseKeptFrame()
    {
        kept.release();
        stillFrame.release();
    }

    // Input in logical units. A primary press opens a history change on the plug-in and the
    // release closes every open level, so one press-to-release is at most one undo step.
    void feed(const Input& input);
    void primaryPress(Point p, bool fine, bool isDouble);
    void primaryRelease();
    // A key or typed text: its own action unless the pointer is held. A change a press left
    // open (its release never came: a grab elsewhere took it) closes first, so the typed value
    // is an undo step of its own, not part of whatever the next release closes.
    void keyAction();
    // Closes any open menu, then opens the menu of the parameter under the point, if any.
    void secondaryRelease(Point p, bool fine);

    Plugin& plugin;
    WidgetHost host;
    BrowserState browser; // outlives the widgets, so search and filters survive a rebuild
    double zoom;          // the plug-in's zoom when created; the window keeps it current
    bool pressed = false; // between a primary press and its release
    bool damageDrawing = true;

private:
    // What the last frame showed beyond the widgets' own state: a difference repaints it whole.
    // The hovered widget is not part of it: the host damages the widgets a hover leaves and
    // reaches.
    struct Scene {
        const void* theme = nullptr;
        NVGcontext* context = nullptr;
        double zoom = 0.0;
        float width = 0.0f, height = 0.0f;
        bool helpMode = false, browserOpen = false, payload = false;
        const void *menu = nullptr, *helpTarget = nullptr, *textEntry = nullptr, *captured = nullptr,
                   *filesTarget = nullptr;
        bool operator==(const Scene&) const = default;
    };
    Scene currentScene(NVGcontext* context) const;
    void endStep();
    // Takes the current values and damages the widgets that show one that moved or now reads
    // differently.
    void damageMovedValues();
    void paint(NVGcontext* context, const Rect* within = nullptr, WidgetHost::Layer layer = WidgetHost::Layer::All,
               const std::vector<const Widget*>& moving = {});
    // The same, scissored to the damage's pixels; only the widgets that reach into them.
    void paintWithin(NVGcontext* context, const Damage& damage, WidgetHost::Layer layer,
                     const std::vector<const Widget*>& moving);

    KeptFrame kept;
    // The background and every widget but the moving ones, kept so that a repaint of the moving
    // widgets copies what lies under them instead of painting it again.
    KeptFrame stillFrame;
    std::vector<const Widget*> stillLeftOut; // the widgets the still layer leaves out
    bool stillStale = true;
    Scene drawnScene;
    // The last step: the widgets that were moving when it began and what it changed.
    bool stepped = false;
    std::vector<const Widget*> stepMoving;
    Damage stepDamage;
    // Where the last frame went: a frame into the same target at the same size may copy only
    // what changed.
    static constexpr uint32_t kNoTarget = UINT32_MAX;
    uint32_t presentedTarget = kNoTarget;
    int presentedWidth = 0, presentedHeight = 0;
    uint32_t wholeFrameIn = 0;
    std::vector<double> drawnValues;
    std::vector<TextMapping> drawnTexts; // how each value read when drawn
};

} // namespace vel::ui
