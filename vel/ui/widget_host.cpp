#include "vel/ui/widget_host.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/ui/help_panel.h"
#include "vel/ui/popup_menu.h"

#include <nanovg.h>

#include <algorithm>

namespace vel::ui {

WidgetHost::WidgetHost() = default;
WidgetHost::~WidgetHost() = default;

void WidgetHost::reset(float newWidth, float newHeight)
{
    damage.addAll();
    endTextEntry(true);
    menu.reset();
    helpTarget = nullptr;
    payload.reset();
    payloadTarget = nullptr;
    filesTarget = nullptr;
    // A drag cut short still ends its gesture, or the host would keep the parameter touched.
    releaseCaptured();
    // The widgets go next, so nothing may call them any more.
    hovered = nullptr;
    widgets.clear();
    width = newWidth;
    height = newHeight;
}

void WidgetHost::draw(NVGcontext* context, double dt)
{
    if (!context)
        return;
    tickAll(dt);
    drawAll(context);
}

Damage WidgetHost::tickAll(double dt)
{
    Damage changed;
    changed.clear();
    for (auto& widget : widgets) {
        const bool wasAnimating = widget->animating();
        widget->tick(dt);
        widget->damageLook(changed, wasAnimating);
    }
    return changed;
}

std::vector<const Widget*> WidgetHost::animatingWidgets() const
{
    std::vector<const Widget*> moving;
    for (const auto& widget : widgets)
        if (widget->animating())
            moving.push_back(widget.get());
    return moving;
}

namespace {

bool overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool among(const std::vector<const Widget*>& list, const Widget* widget)
{
    return std::find(list.begin(), list.end(), widget) != list.end();
}

} // namespace

std::vector<const Widget*> WidgetHost::paintedOver(const std::vector<const Widget*>& moving) const
{
    std::vector<const Widget*> over;
    for (const auto& widget : widgets) {
        const Rect& b = widget->bounds;
        // Both may reach that far past their bounds.
        const Rect grown{b.x - 2.0f * reach, b.y - 2.0f * reach, b.w + 4.0f * reach, b.h + 4.0f * reach};
        const bool joins = among(moving, widget.get()) ||
                           std::any_of(over.begin(), over.end(), [&](const Widget* o) { return overlaps(grown, o->bounds); });
        if (joins)
            over.push_back(widget.get());
    }
    return over;
}

void WidgetHost::damageParam(uint32_t id)
{
    for (auto& widget : widgets)
        if (widget->showsParam(id))
            damage.add(widget->bounds);
}

namespace {

bool reachesInto(const Rect& bounds, float reach, const Rect& area)
{
    return bounds.x - reach < area.x + area.w && area.x < bounds.x + bounds.w + reach &&
           bounds.y - reach < area.y + area.h && area.y < bounds.y + bounds.h + reach;
}

} // namespace

void WidgetHost::drawAll(NVGcontext* context, const Rect* within, Layer layer,
                         const std::vector<const Widget*>& moving)
{
    if (layer != Layer::Over) {
        nvgBeginPath(context);
        nvgRect(context, 0.0f, 0.0f, width, height);
        nvgFillColor(context, rgbColour(palette::background));
        nvgFill(context);
    }
    for (auto& widget : widgets) {
        if (within && !reachesInto(widget->bounds, reach, *within))
            continue;
        if (layer != Layer::All && among(moving, widget.get()) != (layer == Layer::Over))
            continue;
        nvgSave(context);
        widget->draw(context);
        nvgRestore(context);
    }
    if (layer == Layer::Still)
        return;
    if (payload) {
        nvgSave(context);
        const float w = captionWidth(context, payload->caption) + 24.0f;
        drawButtonBox(context, {payloadPoint.x + 8.0f, payloadPoint.y - 32.0f, w, 32.0f}, payload->caption, true,
                      false);
        nvgRestore(context);
    }
    if (helpMode) {
        nvgSave(context);
        drawHelpPanel(context, *this);
        nvgRestore(context);
    }
    if (menu) {
        nvgSave(context);
        menu->draw(context);
        nvgRestore(context);
    }
}

void WidgetHost::prepareAll(NVGcontext* context, double zoom, double dt)
{
    for (auto& widget : widgets)
        widget->prepare(context, zoom, dt);
}

Widget* WidgetHost::widgetAt(Point p) const
{
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->interactive() && (*it)->bounds.contains(p.x, p.y))
            return it->get();
    return nullptr;
}

Widget* WidgetHost::helpWidgetAt(Point p) const
{
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->bounds.contains(p.x, p.y) && (*it)->help())
            return it->get();
    return nullptr;
}

namespace {

// Points `slot` at `next` and moves the widget flag that mirrors it along.
void moveFlag(Widget*& slot, Widget* next, bool Widget::*flag)
{
    if (slot)
        slot->*flag = false;
    slot = next;
    if (slot)
        slot->*flag = true;
}

} // namespace

void WidgetHost::setHovered(Widget* widget) { moveFlag(hovered, widget, &Widget::hovered); }

void WidgetHost::pointerMove(Point p, bool fine)
{
    // A hover or a drag stays within the widgets it concerns; values it changes are the
    // editor's to find.
    if (menu || helpMode || payload)
        damage.addAll();
    if (menu) {
        menu->pointerMove(p);
        return;
    }
    if (captured) {
        damage.add(captured->bounds);
        captured->drag(p, fine);
        std::optional<DragPayload> offered = captured->dragPayload();
        if (offered && (payload || !captured->bounds.contains(p.x, p.y))) {
            damage.addAll();
            payload = std::move(offered);
            payloadPoint = p;
            Widget* under = widgetAt(p);
            moveFlag(payloadTarget, under && under != captured && under->acceptsPayload(*payload) ? under : nullptr,
                     &Widget::payloadTarget);
        }
        return;
    }
    if (helpMode)
        helpTarget = helpWidgetAt(p);
    if (hovered)
        damage.add(hovered->bounds);
    setHovered(widgetAt(p));
    if (hovered) {
        hovered->hover(p);
        damage.add(hovered->bounds);
    }
}

void WidgetHost::pointerPress(Point p, bool fine, bool isDouble)
{
    damage.addAll();
    if (textEntryWidget) {
        if (widgetAt(p) == textEntryWidget && textEntryWidget->editAreaContains(p))
            return;
        endTextEntry(true);
        return;
    }
    if (menu) {
        if (menu->press(p))
            menu.reset();
        return;
    }
    if (helpMode) {
        Widget* under = widgetAt(p);
        if (!under || under->help()) {
            if (!helpWidgetAt(p))
                closeHelp();
            return;
        }
    }
    captured = widgetAt(p);
    if (!captured)
        return;
    if (isDouble && captured->editAreaContains(p)) {
        beginTextEntry(captured);
        captured = nullptr;
    } else if (isDouble) {
        captured->pressed = true;
        captured->doubleClick();
    } else {
        captured->pressed = true;
        captured->press(p, fine);
    }
}

void WidgetHost::deliverPayload()
{
    if (payloadTarget && payload)
        payloadTarget->dropPayload(*payload);
    moveFlag(payloadTarget, nullptr, &Widget::payloadTarget);
    payload.reset();
}

void WidgetHost::pointerRelease()
{
    damage.addAll();
    deliverPayload();
    releaseCaptured();
}

void WidgetHost::releaseCaptured()
{
    if (Widget* widget = captured) {
        captured = nullptr;
        widget->pressed = false;
        widget->release();
    }
}

void WidgetHost::wheel(Point p, float delta, bool fine)
{
    damage.addAll();
    if (menu || helpMode)
        return;
    if (Widget* widget = widgetAt(p))
        widget->wheel(delta, fine);
}

void WidgetHost::pointerLeave()
{
    damage.addAll();
    if (hovered && !captured)
        setHovered(nullptr);
}

void WidgetHost::key(KeyKind kind)
{
    damage.addAll();
    if (textEntryWidget) {
        switch (kind) {
        case KeyKind::Enter:
        case KeyKind::Tab:
            endTextEntry(true);
            return;
        case KeyKind::Escape:
            endTextEntry(false);
            return;
        case KeyKind::Backspace:
            entry.backspace();
            return;
        case KeyKind::Up:
        case KeyKind::Down:
            break;
        }
    }
    if (Widget* modal = modalWidget())
        modal->keyPressed(kind);
}

void WidgetHost::text(std::string_view bytes)
{
    damage.addAll();
    if (textEntryWidget)
        entry.type(bytes);
}

void WidgetHost::endTextEntry(bool commit)
{
    damage.addAll();
    Widget* widget = textEntryWidget;
    if (!widget)
        return;
    widget->textEntry = nullptr;
    textEntryWidget = nullptr;
    if (commit)
        widget->commitEdit(entry.text);
}

void WidgetHost::beginTextEntry(Widget* widget)
{
    damage.addAll();
    endTextEntry(true);
    if (!widget)
        return;
    entry.start(widget->editOptions(), widget->editText());
    textEntryWidget = widget;
    widget->textEntry = &entry;
}

void WidgetHost::openMenu(std::vector<MenuItem> items, Point p)
{
    damage.addAll();
    endTextEntry(true);
    deliverPayload();
    releaseCaptured();
    setHovered(nullptr);
    menu = std::make_unique<PopupMenu>(std::move(items), p, width, height);
}

void WidgetHost::closeMenu()
{
    damage.addAll();
    menu.reset();
}

std::optional<uint32_t> WidgetHost::paramAt(Point p) const
{
    if (Widget* widget = widgetAt(p))
        return widget->paramAt();
    return std::nullopt;
}

Widget* WidgetHost::modalWidget() const
{
    for (auto& widget : widgets)
        if (widget->isModal())
            return widget.get();
    return nullptr;
}

bool WidgetHost::animating() const
{
    for (auto& widget : widgets)
        if (widget->animating())
            return true;
    return false;
}

void WidgetHost::closeHelp()
{
    damage.addAll();
    helpMode = false;
    helpTarget = nullptr;
}

void WidgetHost::toggleHelp()
{
    damage.addAll();
    helpMode = !helpMode;
    helpTarget = nullptr;
    menu.reset();
}

Widget* WidgetHost::filesTargetAt(Point p, const std::vector<std::string>& paths) const
{
    if (menu || helpMode)
        return nullptr;
    if (Widget* under = widgetAt(p); under && under->acceptsFilesHere(paths))
        return under;
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->acceptsFilesAnywhere(paths))
            return it->get();
    return nullptr;
}

void WidgetHost::setFilesTarget(Widget* widget) { moveFlag(filesTarget, widget, &Widget::fileTarget); }

bool WidgetHost::filesOver(Point p, const std::vector<std::string>& paths)
{
    damage.addAll();
    setFilesTarget(filesTargetAt(p, paths));
    return filesTarget != nullptr;
}

void WidgetHost::filesLeave()
{
    damage.addAll();
    setFilesTarget(nullptr);
}

bool WidgetHost::filesDrop(Point p, const std::vector<std::string>& paths)
{
    damage.addAll();
    Widget* target = filesTargetAt(p, paths);
    setFilesTarget(nullptr);
    if (!target)
        return false;
    target->dropFiles(paths);
    return true;
}

namespace {
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

void WidgetHost::feed(const Input& input)
{
    std::visit(Overloaded{
                   [this](const PointerInput& in) {
                       switch (in.action) {
                       case PointerInput::Action::Move:
                           pointerMove(in.at, in.fine);
                           break;
                       case PointerInput::Action::Press:
                           pointerPress(in.at, in.fine, in.isDouble);
                           break;
                       case PointerInput::Action::Release:
                           pointerRelease();
                           break;
                       case PointerInput::Action::Leave:
                           pointerLeave();
                           break;
                       // The parameter's menu needs the plug-in: the editor view opens it.
                       case PointerInput::Action::SecondaryRelease:
                           break;
                       }
                   },
                   [this](const WheelInput& in) { wheel(in.at, in.delta, in.fine); },
                   [this](const KeyInput& in) { key(in.kind); },
                   [this](const TextInput& in) { text(in.bytes); },
                   [this](const FocusLostInput&) { endTextEntry(true); },
               },
               input);
}

} // namespace vel::ui
