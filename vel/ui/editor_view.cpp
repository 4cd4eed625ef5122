#include "vel/ui/editor_view.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/gl_backend.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/theme.h"
#include "vel/shell/plugin.h"
#include "vel/ui/credit.h"
#include "vel/ui/param_menu.h"
#include "vel/ui/preset_bar.h"
#include "vel/ui/preset_browser.h"
#include "vel/ui/widgets/header.h"

#include <nanovg.h>

#include <cmath>
#include <string>

namespace vel::ui {

namespace {

std::string descriptorText(const Plugin& plugin, const char* clap_plugin_descriptor::*field)
{
    const clap_plugin_descriptor* desc = plugin.clap()->desc;
    return desc && desc->*field ? std::string(desc->*field) : std::string();
}

int toPixels(float logical, double zoom) { return static_cast<int>(std::lround(static_cast<double>(logical) * zoom)); }

} // namespace

EditorView::EditorView(Plugin& plugin) : plugin(plugin), zoom(plugin.session().editorSettings().zoom)
{
    const bool byAuthor = descriptorText(plugin, &clap_plugin_descriptor::vendor) == authorHandle;
    host.setDefaultHelp(descriptorText(plugin, &clap_plugin_descriptor::name), std::string(plugin.description()),
                        descriptorText(plugin, &clap_plugin_descriptor::version),
                        byAuthor ? std::string() : "KAVLO " + std::string(makerCredit));
    const auto [width, height] = plugin.session().editorLogicalSize();
    rebuild(width, height);
}

void EditorView::endStep()
{
    stepped = false;
    stepMoving.clear();
    stepDamage.clear();
}

void EditorView::rebuild(float width, float height)
{
    // The widgets of a step taken before go with the old layout.
    endStep();
    host.reset(width, height);
    host.add<Header>(&plugin, &host, Rect{0.0f, 0.0f, width, 48.0f});
    const bool presets = !plugin.factoryPresets().empty();
    if (presets)
        host.add<PresetBar>(&plugin, &host, &browser.open, Rect{232.0f, 8.0f, width - 360.0f, 32.0f});
    plugin.buildEditor(host);
    if (presets)
        host.add<PresetBrowser>(&plugin, &host, &browser, Rect{16.0f, 48.0f, width - 32.0f, height - 64.0f});
}

int EditorView::pixelWidth() const { return toPixels(host.width(), zoom); }

int EditorView::pixelHeight() const { return toPixels(host.height(), zoom); }

void EditorView::advance(double dt)
{
    // The widgets that move are those that were moving before the tick: one that comes to rest
    // in it still shows the change.
    stepMoving = host.animatingWidgets();
    stepDamage = host.tickAll(dt);
    stepped = true;
}

PixelBox EditorView::drawFrame(NVGcontext* context, double dt, Present present)
{
    setCurrentTheme(plugin.theme());
    if (context)
        host.prepareAll(context, zoom, dt);
    const int width = pixelWidth(), height = pixelHeight();
    const PixelBox whole{0, 0, width, height};
    const uint32_t target = boundFramebuffer();
    const bool sameTarget = target == presentedTarget && width == presentedWidth && height == presentedHeight;
    presentedTarget = target, presentedWidth = width, presentedHeight = height;
    const bool keeping = context && damageDrawing;
    if (keeping && context != drawnScene.context)
        kept.forget(), stillFrame.forget(); // made on another context, if on any
    const bool fresh = keeping && kept.ensure(width, height);
    if (!keeping || !kept.ready()) {
        wholeFrameIn = target;
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (!stepped && context)
            host.tickAll(dt);
        endStep();
        if (!context) {
            presentedTarget = kNoTarget; // cleared only: the next frame must paint it all
            return whole;
        }
        paint(context);
        host.damage().addAll(); // the kept frames, if any, missed this one
        stillStale = true;
        return whole;
    }
    const Scene scene = currentScene(context);
    damageMovedValues();
    if (fresh || !(scene == drawnScene))
        host.damage().addAll();
    drawnScene = scene;
    if (!stepped)
        advance(dt);
    // What changed under the moving widgets is kept apart: the still layer repaints only that.
    const Damage still = host.damage();
    host.damage().add(stepDamage);
    const std::vector<const Widget*> moving = std::move(stepMoving);
    endStep();
    const PixelBox box = host.damage().pixels(zoom, width, height);
    if (!host.damage().nothing()) {
        glViewport(0, 0, width, height);
        const bool stillFresh = stillFrame.ensure(width, height);
        const std::vector<const Widget*> over = host.paintedOver(moving);
        if (!moving.empty() && stillFrame.ready()) {
            Damage under = still;
            if (stillFresh || stillStale || over != stillLeftOut)
                under.addAll();
            stillLeftOut = over;
            stillStale = false;
            if (!under.nothing()) {
                stillFrame.bind();
                paintWithin(context, under, WidgetHost::Layer::Still, over);
            }
            stillFrame.presentTo(kept.name(), box.left, height - box.bottom, box.width(), box.height());
            paintWithin(context, host.damage(), WidgetHost::Layer::Over, over);
        } else {
            stillStale = true;
            kept.bind();
            paintWithin(context, host.damage(), WidgetHost::Layer::All, {});
        }
        host.damage().clear();
    }
    wholeFrameIn = kept.name();
    if (present == Present::Whole || !sameTarget) {
        kept.presentTo(target);
        return whole;
    }
    // GL counts rows from the bottom.
    if (!box.empty())
        kept.presentTo(target, box.left, height - box.bottom, box.width(), box.height());
    bindFramebuffer(target);
    return box;
}

void EditorView::paintWithin(NVGcontext* context, const Damage& damage, WidgetHost::Layer layer,
                             const std::vector<const Widget*>& moving)
{
    const int width = pixelWidth(), height = pixelHeight();
    const PixelBox box = damage.pixels(zoom, width, height);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom.
    glScissor(box.left, height - box.bottom, box.width(), box.height());
    const Rect area{static_cast<float>(box.left / zoom), static_cast<float>(box.top / zoom),
                    static_cast<float>(box.width() / zoom), static_cast<float>(box.height() / zoom)};
    paint(context, damage.everything() ? nullptr : &area, layer, moving);
    glDisable(GL_SCISSOR_TEST);
}

void EditorView::paint(NVGcontext* context, const Rect* within, WidgetHost::Layer layer,
                       const std::vector<const Widget*>& moving)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Over the still layer only the stencil starts afresh.
    glClear(layer == WidgetHost::Layer::Over ? GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    nvgBeginFrame(context, host.width(), host.height(), static_cast<float>(zoom));
    host.drawAll(context, within, layer, moving);
    if (plugin.canResize() && layer != WidgetHost::Layer::Still) {
        // The resize grip: three short diagonals in the bottom-right corner.
        nvgBeginPath(context);
        for (int i = 1; i <= 3; ++i) {
            nvgMoveTo(context, host.width() - 4.0f * i, host.height() - 2.0f);
            nvgLineTo(context, host.width() - 2.0f, host.height() - 4.0f * i);
        }
        nvgStrokeWidth(context, 1.0f);
        nvgStrokeColor(context, rgbColour(palette::faintText));
        nvgStroke(context);
    }
    nvgEndFrame(context);
}

EditorView::Scene EditorView::currentScene(NVGcontext* context) const
{
    Scene scene;
    scene.theme = plugin.theme();
    scene.context = context;
    scene.zoom = zoom;
    scene.width = host.width();
    scene.height = host.height();
    scene.helpMode = host.helpMode();
    scene.browserOpen = browser.open;
    scene.payload = host.payload().has_value();
    scene.menu = host.menu();
    scene.helpTarget = host.helpTarget();
    scene.textEntry = host.textEntryWidget();
    scene.captured = host.captured();
    scene.filesTarget = host.filesTarget();
    return scene;
}

void EditorView::damageMovedValues()
{
    const Params& params = plugin.params();
    if (drawnValues.size() != params.count()) {
        drawnValues.assign(params.count(), std::nan(""));
        drawnTexts.clear();
        for (const ParamDef& def : params.defs())
            drawnTexts.push_back(TextMapping::of(plugin.displayDef(def)));
        host.damage().addAll();
    }
    for (uint32_t i = 0; i < params.count(); ++i) {
        const double now = params.valueAt(ParamIndex(i));
        // A switch may change how another value reads (a cap on Gain's range) without moving it.
        const TextMapping texts = TextMapping::of(plugin.displayDef(params.defs()[i]));
        // Exact: any change at all may show in some caption. A NaN never equals, so it repaints.
        if (!(now == drawnValues[i]) || !(texts == drawnTexts[i]))
            host.damageParam(params.defs()[i].id);
        drawnValues[i] = now;
        drawnTexts[i] = texts;
    }
}

void EditorView::primaryPress(Point p, bool fine, bool isDouble)
{
    // Every press starts an action of its own, even after a press whose release never came.
    plugin.session().endAllChanges();
    pressed = true;
    plugin.session().beginChange();
    host.pointerPress(p, fine, isDouble);
}

void EditorView::keyAction()
{
    if (!pressed)
        plugin.session().endAllChanges();
}

EditorView::~EditorView()
{
    host.reset(host.width(), host.height());
    plugin.session().endAllChanges();
}

void EditorView::primaryRelease()
{
    pressed = false;
    host.pointerRelease();
    plugin.session().endAllChanges();
}

void EditorView::secondaryRelease(Point p, bool fine)
{
    host.closeMenu();
    host.pointerMove(p, fine);
    if (const std::optional<uint32_t> id = host.paramAt(p))
        host.openMenu(paramMenu(plugin, *id), p);
}

void EditorView::feed(const Input& input)
{
    if (const auto* pointer = std::get_if<PointerInput>(&input)) {
        if (pointer->action == PointerInput::Action::Press)
            return primaryPress(pointer->at, pointer->fine, pointer->isDouble);
        if (pointer->action == PointerInput::Action::Release)
            return primaryRelease();
        if (pointer->action == PointerInput::Action::SecondaryRelease)
            return secondaryRelease(pointer->at, pointer->fine);
    }
    if (std::holds_alternative<KeyInput>(input) || std::holds_alternative<TextInput>(input))
        keyAction();
    host.feed(input);
}

} // namespace vel::ui
