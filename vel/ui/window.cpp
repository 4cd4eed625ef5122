#include "vel/ui/window.h"

#include "vel/gfx/fonts.h"
#include "vel/gfx/gl_backend.h"
#include "vel/gfx/icon_export.h"
#include "vel/gfx/screenshot.h"
#include "vel/gfx/theme.h"
#include "vel/shell/host_extension.h"
#include "vel/shell/plugin.h"
#include "vel/ui/param_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vel::ui {

namespace {

using platform::Button;
using platform::Key;
using platform::ViewEvent;
using platform::ViewEventType;

constexpr double kDoubleClickSeconds = 0.35;
constexpr float kDoubleClickDistance = 4.0f;
constexpr float kGripSize = 16.0f;

uint32_t toPixels(double logical, double zoom)
{
    return static_cast<uint32_t>(std::max(0L, std::lround(logical * zoom)));
}

std::optional<KeyKind> keyKindOf(Key key)
{
    switch (key) {
    case Key::Enter:
    case Key::KeypadEnter:
        return KeyKind::Enter;
    case Key::Tab:
        return KeyKind::Tab;
    case Key::Escape:
        return KeyKind::Escape;
    case Key::Backspace:
        return KeyKind::Backspace;
    case Key::Up:
        return KeyKind::Up;
    case Key::Down:
        return KeyKind::Down;
    default:
        return std::nullopt;
    }
}

bool isPointerEvent(ViewEventType type)
{
    return type == ViewEventType::PointerEnter || type == ViewEventType::PointerLeave ||
           type == ViewEventType::ButtonDown || type == ViewEventType::ButtonUp || type == ViewEventType::PointerMove ||
           type == ViewEventType::Scroll;
}

} // namespace

Window::Window(Plugin& plugin, double zoom, ViewFactory makeView)
    : plugin(plugin), editor(plugin), paramCache(plugin.params().count(), std::nan(""))
{
    editor.zoom = zoom;
    variant = plugin.editorVariant();
    auto handler = [this](const ViewEvent& event) { return onEvent(event); };
    view = makeView ? makeView(handler) : platform::NativeView::create(handler);

    dropRoutes.over = [this](double x, double y, const std::vector<std::string>& paths) {
        dirty = true;
        return editor.host.filesOver(editor.toLogical(x, y), paths);
    };
    dropRoutes.leave = [this] {
        dirty = true;
        editor.host.filesLeave();
    };
    dropRoutes.drop = [this](double x, double y, const std::vector<std::string>& paths) {
        this->plugin.session().beginChange();
        dirty = true;
        bool accepted = editor.host.filesDrop(editor.toLogical(x, y), paths);
        this->plugin.session().endChange();
        if (accepted)
            capture.armDrop();
        return accepted;
    };
}

Window::~Window()
{
    if (FrameCapture::statisticsWanted()) {
        const platform::PresentPath path = view ? view->presentPath() : platform::PresentPath::WholeSwap;
        std::fputs(FrameCapture::statisticsLine(busiestSecond, frameDivider, frameCost, platform::presentPathName(path))
                       .c_str(),
                   stdout);
        std::fflush(stdout);
    }
    if (view) {
        view->acceptFiles(nullptr);
        view->unrealize();
        view.reset();
    }
}

bool Window::setParent(uintptr_t parent)
{
    if (realized)
        return false;
    const clap_plugin_descriptor* desc = plugin.clap()->desc;
    realized = view->realize(parent, pixelWidth(), pixelHeight(), desc && desc->name ? desc->name : "");
    if (realized)
        acceptFiles();
    return realized;
}

void Window::show()
{
    if (realized)
        view->show();
}

void Window::hide()
{
    if (realized)
        view->hide();
}

void Window::adjustSize(uint32_t& width, uint32_t& height) const
{
    if (plugin.canResize()) {
        auto [minWidth, minHeight] = plugin.minEditorSize();
        width = std::max(width, toPixels(minWidth, zoom()));
        height = std::max(height, toPixels(minHeight, zoom()));
        return;
    }
    width = static_cast<uint32_t>(pixelWidth());
    height = static_cast<uint32_t>(pixelHeight());
}

bool Window::setSize(uint32_t width, uint32_t height)
{
    // Hosts often set the size from inside request_resize (VST3 hosts call onSize from inside
    // resizeView): the size of the zoom being asked for is that zoom taken.
    if (zoomAsked && width == toPixels(editor.host.width(), *zoomAsked) &&
        height == toPixels(editor.host.height(), *zoomAsked)) {
        applyZoom(*zoomAsked);
        return true;
    }
    uint32_t allowedWidth = width, allowedHeight = height;
    adjustSize(allowedWidth, allowedHeight);
    if (width != allowedWidth || height != allowedHeight)
        return false;
    if (static_cast<int>(width) == pixelWidth() && static_cast<int>(height) == pixelHeight())
        return true;
    plugin.session().editorSettings().savedWidth = static_cast<float>(width / zoom());
    plugin.session().editorSettings().savedHeight = static_cast<float>(height / zoom());
    editor.rebuild(plugin.session().editorSettings().savedWidth, plugin.session().editorSettings().savedHeight);
    dirty = true;
    capture.armResized();
    view->setSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

void Window::applyZoom(double z)
{
    editor.zoom = z;
    dirty = true;
    view->setSize(pixelWidth(), pixelHeight());
}

bool Window::requestHostResize(uint32_t width, uint32_t height)
{
    auto* gui = hostExtension<clap_host_gui>(plugin.host(), CLAP_EXT_GUI);
    return gui && gui->request_resize && gui->request_resize(plugin.host(), width, height);
}

void Window::requestEditorSize(uint32_t width, uint32_t height)
{
    adjustSize(width, height);
    if (requestHostResize(width, height))
        setSize(width, height);
}

bool Window::takeZoom(double z)
{
    zoomAsked = z;
    const bool accepted = requestHostResize(toPixels(editor.host.width(), z), toPixels(editor.host.height(), z));
    zoomAsked.reset();
    if (accepted && editor.zoom != z)
        applyZoom(z);
    // A host that set the new size from inside its answer shows the zoom whatever it answered.
    return accepted || editor.zoom == z;
}

void Window::savedSizeChanged()
{
    if (plugin.session().editorSettings().savedWidth <= 0.0f || plugin.session().editorSettings().savedHeight <= 0.0f)
        return;
    requestEditorSize(toPixels(plugin.session().editorSettings().savedWidth, zoom()),
                      toPixels(plugin.session().editorSettings().savedHeight, zoom()));
}

void Window::rebuild()
{
    variant = plugin.editorVariant();
    editor.rebuild();
}

void Window::acceptFiles() { view->acceptFiles(&dropRoutes); }

bool Window::valuesChanged() const
{
    for (uint32_t i = 0; i < paramCache.size(); ++i) {
        double now = plugin.params().valueAt(ParamIndex(i));
        // A NaN on either side counts as changed, so the first frame always draws.
        if (!(now == paramCache[i]))
            return true;
    }
    return false;
}

void Window::tick()
{
    view->pumpEvents();
    if (retired)
        return;
    ++tickNumber;
    if (plugin.editorVariant() != variant) {
        rebuild();
        dirty = true;
        capture.armRelayout();
    }
    if (!realized || !view->visible())
        return;
    // Moving widgets take their step here, so that a step that changes nothing on screen (a
    // meter level inside one segment) draws no frame.
    if (editor.host.animating() && tickNumber % frameDivider == 0)
        editor.advance(stepSeconds());
    if (dirty || capture.everyFrame() || capture.wantsNextFrame() || editor.lookChanged() || valuesChanged())
        view->redraw();
}

double Window::stepSeconds()
{
    const double now = view->clock();
    const double dt = lastFrameTime > 0.0 && !capture.everyFrame() ? now - lastFrameTime : 1.0 / 60.0;
    lastFrameTime = now;
    return dt;
}

void Window::drawFrame(bool partialPresent)
{
    dirty = false;
    for (uint32_t i = 0; i < paramCache.size(); ++i)
        paramCache[i] = plugin.params().valueAt(ParamIndex(i));

    // A step taken at this tick already moved the widgets on.
    const double dt = editor.advanced() ? 0.0 : stepSeconds();
    const double now = view->clock();
    if (now - secondStart >= 1.0) {
        secondStart = now;
        framesThisSecond = 0;
    }
    ++framesThisSecond;
    busiestSecond = std::max(busiestSecond, framesThisSecond);

    // Without entry points nothing can be drawn, not even the clear.
    if (!platform::glFunctionsLoaded())
        return;
    if (context && !iconsExported) {
        iconsExported = true;
        if (const char* prefix = std::getenv("VEL_SHOT_LOGO"))
            exportIcons(context, glyph::Glyph(plugin.icon()), plugin.theme() ? plugin.theme()->accent : 0, prefix);
    }
    const PixelBox changed =
        editor.drawFrame(context, dt, partialPresent ? EditorView::Present::Changed : EditorView::Present::Whole);
    if (!context)
        return;
    if (partialPresent)
        view->presentBox(changed);

    // The frame costs what the renderer spends on it, its own threads included: wait until it
    // is done, or a software renderer's cost would hide behind a quick main thread.
    glFinish();
    double cost = view->clock() - now;
    frameCost = frameCostValid ? frameCost + 0.1 * (cost - frameCost) : cost;
    frameCostValid = true;
    throttle.frameDrawn(cost);
    frameDivider = throttle.divider();

    // Read back before the view swaps the buffers, so the capture is the frame just drawn.
    FrameScene scene;
    scene.menuOpen = editor.host.menuOpen();
    scene.helpMode = editor.host.helpMode();
    scene.textEntry = editor.host.textEntryActive();
    scene.browserOpen = editor.browser.open;
    const std::vector<std::string> paths = capture.afterFrame(frameNumber, scene);
    if (paths.empty())
        return;
    // The window's buffer may hold only the box this frame changed; the kept frame holds it all.
    const uint32_t target = boundFramebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, editor.wholeFrame());
    for (const std::string& path : paths)
        saveScreenshot(path, pixelWidth(), pixelHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

bool Window::onEvent(const ViewEvent& event)
{
    // The events that came in one pump with the one that closed the editor reach nothing.
    if (retired && event.type != ViewEventType::Unrealize)
        return false;
    if (isPointerEvent(event.type))
        dirty = true;
    const Point p = editor.toLogical(event.x, event.y);
    const bool fine = (event.modifiers & (platform::kShift | platform::kCtrl)) != 0;
    WidgetHost& host = editor.host;
    bool used = true;
    switch (event.type) {
    case ViewEventType::Realize:
        context = createNanoVg();
        if (context)
            registerFonts(context);
        return true;
    case ViewEventType::Unrealize:
        editor.releaseKeptFrame();
        deleteNanoVg(context);
        context = nullptr;
        return true;
    case ViewEventType::Draw:
        // A view of another size than the frame (a resize under way) shows it whole.
        drawFrame(event.partialPresent && view->width() == pixelWidth() && view->height() == pixelHeight());
        return true;
    case ViewEventType::FocusLost:
        dirty = true;
        host.endTextEntry(true);
        break;
    case ViewEventType::KeyDown:
        dirty = true;
        editor.keyAction();
        // While the editor holds a focus of its own, its keys are its own.
        used = onKey(event) || hasFocus;
        break;
    case ViewEventType::Text:
        dirty = true;
        editor.keyAction();
        host.text(event.text);
        break;
    case ViewEventType::PointerLeave:
        host.pointerLeave();
        break;
    case ViewEventType::ButtonDown:
        onButtonDown(event, p, fine);
        break;
    case ViewEventType::ButtonUp:
        onButtonUp(event, p, fine);
        break;
    case ViewEventType::PointerMove:
        if (resizing)
            requestEditorSize(toPixels(p.x + resizeOffset.x, zoom()), toPixels(p.y + resizeOffset.y, zoom()));
        else
            host.pointerMove(p, fine);
        break;
    case ViewEventType::Scroll:
        host.wheel(p, static_cast<float>(event.scroll), fine);
        break;
    default:
        break;
    }
    giveBackFocus();
    return used;
}

bool Window::onKey(const ViewEvent& event)
{
    WidgetHost& host = editor.host;
    const bool typing = host.textEntryActive();
    if (event.modifiers & platform::kCtrl) {
        uint32_t c = event.character;
        if (c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        if (!typing) {
            // Nothing to undo or redo leaves the key to the host, whose own undo it may be.
            const History& history = plugin.session().history();
            if (c == 'z' && !(event.modifiers & platform::kShift)) {
                if (history.undo.empty())
                    return false;
                plugin.session().undo();
                return true;
            }
            if (c == 'z' || c == 'y') {
                if (history.redo.empty())
                    return false;
                plugin.session().redo();
                return true;
            }
            return false;
        }
        if (c == 'v') {
            host.text(view->clipboardText());
            return true;
        }
    }
    if (event.key == Key::Escape && !typing && (host.menuOpen() || host.helpMode())) {
        host.closeMenu();
        host.closeHelp();
        return true;
    }
    if (!typing && !host.modalWidget())
        return false;
    if (std::optional<KeyKind> kind = keyKindOf(event.key))
        host.key(*kind);
    return true; // typing, or a modal widget: every key is the editor's
}

bool Window::hostKey(const ViewEvent& key, std::string_view typed)
{
    const bool used = onEvent(key);
    // What the key types follows, as the window system sends it, for a text entry.
    const bool printable = !typed.empty() && static_cast<unsigned char>(typed[0]) >= 0x20 && typed[0] != 0x7f;
    if (used && printable && !(key.modifiers & (platform::kCtrl | platform::kAlt))) {
        ViewEvent text;
        text.type = ViewEventType::Text;
        text.modifiers = key.modifiers;
        text.text = typed;
        onEvent(text);
    }
    return used;
}

void Window::onButtonDown(const ViewEvent& event, Point p, bool fine)
{
    if (event.button != Button::Primary)
        return;
    const double now = view->clock();
    WidgetHost& host = editor.host;
    if (plugin.canResize() && p.x >= host.width() - kGripSize && p.x < host.width() &&
        p.y >= host.height() - kGripSize && p.y < host.height()) {
        resizing = true;
        resizeOffset = {host.width() - p.x, host.height() - p.y};
        return;
    }
    const bool isDouble = now - lastClickTime < kDoubleClickSeconds &&
                          std::fabs(p.x - lastClickPoint.x) < kDoubleClickDistance &&
                          std::fabs(p.y - lastClickPoint.y) < kDoubleClickDistance;
    // A third quick press starts afresh instead of making another double click.
    lastClickTime = isDouble ? -1.0 : now;
    lastClickPoint = p;
    editor.primaryPress(p, fine, isDouble);
    if ((host.textEntryActive() || host.modalWidget()) && !hasFocus) {
        view->grabFocus();
        hasFocus = true;
    }
}

void Window::onButtonUp(const ViewEvent& event, Point p, bool fine)
{
    WidgetHost& host = editor.host;
    if (event.button == Button::Primary) {
        if (resizing) {
            resizing = false;
            return;
        }
        editor.primaryRelease();
        return;
    }
    if (event.button != Button::Secondary)
        return;
    host.closeMenu();
    host.pointerMove(p, fine);
    if (std::optional<uint32_t> id = host.paramAt(p)) {
        host.openMenu(paramMenu(plugin, *id), p);
        view->grabFocus();
        hasFocus = true;
    }
}

void Window::giveBackFocus()
{
    WidgetHost& host = editor.host;
    if (!hasFocus || host.textEntryActive() || host.menuOpen() || host.modalWidget())
        return;
    hasFocus = false;
    if (view->hasFocus())
        view->returnFocus();
}

} // namespace vel::ui
