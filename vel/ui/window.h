#pragma once
// The editor on screen: the windowless editor inside a child view of the host's window, driven
// by the host's 16 ms timer. It maps pixels to logical units by the zoom, turns the view's
// events into widget-host calls, shortcuts and focus changes, and draws a frame only when
// something changed.
#include "vel/gfx/frame_capture.h"
#include "vel/platform/native_view.h"
#include "vel/shell/editor_link.h"
#include "vel/ui/editor_view.h"
#include "vel/ui/frame_throttle.h"
#include "vel/ui/own_ticks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct NVGcontext;

namespace vel {
class Plugin;
}

namespace vel::ui {

class Window final : public EditorWindow {
public:
    using ViewFactory = std::function<std::unique_ptr<platform::NativeView>(platform::NativeView::EventHandler)>;

    // The view comes from `makeView`, or the system's child view when none is given. [main-thread]
    Window(Plugin& plugin, double zoom, ViewFactory makeView = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // All [main-thread].
    bool setParent(uintptr_t parent) override;
    void show() override;
    void hide() override;
    int pixelWidth() const override { return editor.pixelWidth(); }
    int pixelHeight() const override { return editor.pixelHeight(); }
    void adjustSize(uint32_t& width, uint32_t& height) const override;
    bool setSize(uint32_t width, uint32_t height) override;
    void applyZoom(double z);
    // A size in pixels the editor asks the host for (the resize grip).
    void requestEditorSize(uint32_t width, uint32_t height);
    void tick() override;
    // A key a host hands over itself (VST3's onKeyDown) with the character it types: true when
    // the editor used it, false leaves it to the host.
    bool hostKey(const platform::ViewEvent& key, std::string_view typed) override;
    void acceptFiles();
    void rebuild();

    bool takeZoom(double z) override; // [main-thread]
    void savedSizeChanged() override; // [main-thread]
    void retire() override { retired = true; }

    double zoom() const { return editor.zoom; }
    bool isRealized() const { return realized; }
    platform::NativeView& nativeView() { return *view; }

    void ownTimerReady(int fd) override
    {
        if (ownTicks)
            ownTicks->onFd(fd);
    }
    // The editor's own ticks, where the host gives no timer (gui_extension.cpp).
    void setOwnTicks(std::unique_ptr<OwnTicks> ticks) { ownTicks = std::move(ticks); }
    bool hasOwnTicks() const { return ownTicks != nullptr; }

    // What the tests of the window look at.
    EditorView& editorView() { return editor; }
    bool hasGlContext() const { return context != nullptr; }
    bool isDirty() const { return dirty; }
    void markDirty() { dirty = true; }
    void markClean() { dirty = false; }
    uint32_t framesDrawn() const { return frameNumber; }
    uint32_t divider() const { return frameDivider; }
    double smoothedFrameCost() const { return frameCost; }

private:
    Plugin& plugin;
    EditorView editor;
    std::unique_ptr<platform::NativeView> view;
    NVGcontext* context = nullptr;
    bool realized = false;
    double lastFrameTime = 0.0;
    double lastClickTime = -1.0;
    Point lastClickPoint;
    uint32_t frameNumber = 0;
    uint32_t tickNumber = 0;
    double frameCost = 0.0;
    bool frameCostValid = false;
    uint32_t frameDivider = 1;
    FrameThrottle throttle;
    double secondStart = 0.0;
    uint32_t framesThisSecond = 0;
    uint32_t busiestSecond = 0;
    FrameCapture capture;
    int32_t variant = 0;
    bool iconsExported = false;
    bool dirty = true;
    bool resizing = false;
    Point resizeOffset;
    bool hasFocus = false;
    bool retired = false; // closed by the host during the tick; gone once it returns
    std::vector<double> paramCache;
    std::optional<double> zoomAsked; // while the host is asked to take this zoom
    std::unique_ptr<OwnTicks> ownTicks; // where the host gives no timer

    bool onEvent(const platform::ViewEvent& event); // true: used (asked of keys)
    bool onKey(const platform::ViewEvent& event);
    void onButtonDown(const platform::ViewEvent& event, Point p, bool fine);
    void onButtonUp(const platform::ViewEvent& event, Point p, bool fine);
    void drawFrame(bool partialPresent);
    // Seconds since the widgets last moved on (a fixed 1/60 s while every frame is captured).
    double stepSeconds();
    bool valuesChanged() const;
    void giveBackFocus();
    bool requestHostResize(uint32_t width, uint32_t height);

    platform::DropRoutes dropRoutes;
};

} // namespace vel::ui
