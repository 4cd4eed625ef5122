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
    damage_.addAll();
    endTextEntry(true);
    menu_.reset();
    helpTarget_ = nullptr;
    payload_.reset();
    payloadTarget_ = nullptr;
    filesTarget_ = nullptr;
    // A drag cut short still ends its gesture, or the host would keep the parameter touched.
    releaseCaptured();
    // The widgets_ go next, so nothing may call them any more.
    hovered_ = nullptr;
    widgets_.clear();
    width_ = newWidth;
    height_ = newHeight;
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
    for (auto& widget : widgets_) {
        const bool wasAnimating = widget->animating();
        widget->tick(dt);
        widget->damageLook(changed, wasAnimating);
    }
    return changed;
}

std::vector<const Widget*> WidgetHost::animatingWidgets() const
{
    std::vector<const Widget*> moving;
    for (const auto& widget : widgets_)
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
    for (const auto& widget : widgets_) {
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
    for (auto& widget : widgets_)
        if (widget->showsParam(id))
            damage_.add(widget->bounds);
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
        nvgRect(context, 0.0f, 0.0f, width_, height_);
        nvgFillColor(context, rgbColour(palette::background));
        nvgFill(context);
    }
    for (auto& widget : widgets_) {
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
    if (payload_) {
        nvgSave(context);
        const float w = captionWidth(context, payload_->caption) + 24.0f;
        drawButtonBox(context, {payloadPoint_.x + 8.0f, payloadPoint_.y - 32.0f, w, 32.0f}, payload_->caption, true,
                      false);
        nvgRestore(context);
    }
    if (helpMode_) {
        nvgSave(context);
        drawHelpPanel(context, *this);
        nvgRestore(context);
    }
    if (menu_) {
        nvgSave(context);
        menu_->draw(context);
        nvgRestore(context);
    }
}

void WidgetHost::prepareAll(NVGcontext* context, double zoom, double dt)
{
    for (auto& widget : widgets_)
        widget->prepare(context, zoom, dt);
}

Widget* WidgetHost::widgetAt(Point p) const
{
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it)
        if ((*it)->interactive() && (*it)->bounds.contains(p.x, p.y))
            return it->get();
    return nullptr;
}

Widget* WidgetHost::helpWidgetAt(Point p) const
{
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it)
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

void WidgetHost::setHovered(Widget* widget) { moveFlag(hovered_, widget, &Widget::hovered); }

void WidgetHost::pointerMove(Point p, bool fine)
{
    // A hover or a drag stays within the widgets_ it concerns; values it changes are the
    // editor's to find.
    if (menu_ || helpMode_ || payload_)
        damage_.addAll();
    if (menu_) {
        menu_->pointerMove(p);
        return;
    }
    if (captured_) {
        damage_.add(captured_->bounds);
        captured_->drag(p, fine);
        std::optional<DragPayload> offered = captured_->dragPayload();
        if (offered && (payload_ || !captured_->bounds.contains(p.x, p.y))) {
            damage_.addAll();
            payload_ = std::move(offered);
            payloadPoint_ = p;
            Widget* under = widgetAt(p);
            moveFlag(payloadTarget_, under && under != captured_ && under->acceptsPayload(*payload_) ? under : nullptr,
                     &Widget::payloadTarget);
        }
        return;
    }
    if (helpMode_)
        helpTarget_ = helpWidgetAt(p);
    if (hovered_)
        damage_.add(hovered_->bounds);
    setHovered(widgetAt(p));
    if (hovered_) {
        hovered_->hover(p);
        damage_.add(hovered_->bounds);
    }
}

void WidgetHost::pointerPress(Point p, bool fine, bool isDouble)
{
    damage_.addAll();
    if (textEntryWidget_) {
        if (widgetAt(p) == textEntryWidget_ && textEntryWidget_->editAreaContains(p))
            return;
        endTextEntry(true);
        return;
    }
    if (menu_) {
        if (menu_->press(p))
            menu_.reset();
        return;
    }
    if (helpMode_) {
        Widget* under = widgetAt(p);
        if (!under || under->help()) {
            if (!helpWidgetAt(p))
                closeHelp();
            return;
        }
    }
    captured_ = widgetAt(p);
    if (!captured_)
        return;
    if (isDouble && captured_->editAreaContains(p)) {
        beginTextEntry(captured_);
        captured_ = nullptr;
    } else if (isDouble) {
        captured_->pressed = true;
        captured_->doubleClick();
    } else {
        captured_->pressed = true;
        captured_->press(p, fine);
    }
}

void WidgetHost::deliverPayload()
{
    if (payloadTarget_ && payload_)
        payloadTarget_->dropPayload(*payload_);
    moveFlag(payloadTarget_, nullptr, &Widget::payloadTarget);
    payload_.reset();
}

void WidgetHost::pointerRelease()
{
    damage_.addAll();
    deliverPayload();
    releaseCaptured();
}

void WidgetHost::releaseCaptured()
{
    if (Widget* widget = captured_) {
        captured_ = nullptr;
        widget->pressed = false;
        widget->release();
    }
}

void WidgetHost::wheel(Point p, float delta, bool fine)
{
    damage_.addAll();
    if (menu_ || helpMode_)
        return;
    if (Widget* widget = widgetAt(p))
        widget->wheel(delta, fine);
}

void WidgetHost::pointerLeave()
{
    damage_.addAll();
    if (hovered_ && !captured_)
        setHovered(nullptr);
}

void WidgetHost::key(KeyKind kind)
{
    damage_.addAll();
    if (textEntryWidget_) {
        switch (kind) {
        case KeyKind::Enter:
        case KeyKind::Tab:
            endTextEntry(true);
            return;
        case KeyKind::Escape:
            endTextEntry(false);
            return;
        case KeyKind::Backspace:
            entry_.backspace();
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
    damage_.addAll();
    if (textEntryWidget_)
        entry_.type(bytes);
}

void WidgetHost::endTextEntry(bool commit)
{
    damage_.addAll();
    Widget* widget = textEntryWidget_;
    if (!widget)
        return;
    widget->textEntry = nullptr;
    textEntryWidget_ = nullptr;
    if (commit)
        widget->commitEdit(entry_.text);
}

void WidgetHost::beginTextEntry(Widget* widget)
{
    damage_.addAll();
    endTextEntry(true);
    if (!widget)
        return;
    entry_.start(widget->editOptions(), widget->editText());
    textEntryWidget_ = widget;
    widget->textEntry = &entry_;
}

void WidgetHost::openMenu(std::vector<MenuItem> items, Point p)
{
    damage_.addAll();
    endTextEntry(true);
    deliverPayload();
    releaseCaptured();
    setHovered(nullptr);
    menu_ = std::make_unique<PopupMenu>(std::move(items), p, width_, height_);
}

void WidgetHost::closeMenu()
{
    damage_.addAll();
    menu_.reset();
}

std::optional<uint32_t> WidgetHost::paramAt(Point p) const
{
    if (Widget* widget = widgetAt(p))
        return widget->paramAt();
    return std::nullopt;
}

Widget* WidgetHost::modalWidget() const
{
    for (auto& widget : widgets_)
        if (widget->isModal())
            return widget.get();
    return nullptr;
}

bool WidgetHost::animating() const
{
    for (auto& widget : widgets_)
        if (widget->animating())
            return true;
    return false;
}

void WidgetHost::closeHelp()
{
    damage_.addAll();
    helpMode_ = false;
    helpTarget_ = nullptr;
}

void WidgetHost::toggleHelp()
{
    damage_.addAll();
    helpMode_ = !helpMode_;
    helpTarget_ = nullptr;
    menu_.reset();
}

Widget* WidgetHost::filesTargetAt(Point p, const std::vector<std::string>& paths) const
{
    if (menu_ || helpMode_)
        return nullptr;
    if (Widget* under = widgetAt(p); under && under->acceptsFilesHere(paths))
        return under;
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it)
        if ((*it)->acceptsFilesAnywhere(paths))
            return it->get();
    return nullptr;
}

void WidgetHost::setFilesTarget(Widget* widget) { moveFlag(filesTarget_, widget, &Widget::fileTarget); }

bool WidgetHost::filesOver(Point p, const std::vector<std::string>& paths)
{
    damage_.addAll();
    setFilesTarget(filesTargetAt(p, paths));
    return filesTarget_ != nullptr;
}

void WidgetHost::filesLeave()
{
    damage_.addAll();
    setFilesTarget(nullptr);
}

bool WidgetHost::filesDrop(Point p, const std::vector<std::string>& paths)
{
    damage_.addAll();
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
                       // The parameter's menu_ needs the plug-in: the editor view opens it.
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
