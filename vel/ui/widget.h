#pragma once
// The base of every editor widget. Widgets hold no parameter values: they read the plug-in's
// store when drawing and change it only through its edit operations.
#include "vel/geom/rect.h"
#include "vel/ui/damage.h"
#include "vel/ui/input.h"
#include "vel/ui/text_entry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct NVGcontext;

namespace vel {
class Plugin;
struct ParamDef;
} // namespace vel

namespace vel::ui {

// What an in-editor drag carries. No widget of this editor offers one.
struct DragPayload {
    std::string kind;
    int32_t number = 0;
    std::string caption;
};

// (title, text) of a widget's help.
using Help = std::pair<std::string, std::string>;

class Widget {
public:
    explicit Widget(Rect bounds) : bounds(bounds) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // All [main-thread]. "fine" is Shift or Ctrl held.
    virtual void draw(NVGcontext* context) = 0;
    virtual void prepare(NVGcontext* context, double zoom, double dt) { (void)context, (void)zoom, (void)dt; }
    virtual void tick(double dt) { (void)dt; }
    virtual bool animating() const { return false; }
    // After a tick: adds to `damage` the part of the widget whose look the tick changed.
    // `wasAnimating` is what animating() said before the tick; a widget that cannot tell what
    // changed gives its bounds whenever it was animating.
    virtual void damageLook(Damage& damage, bool wasAnimating) const
    {
        if (wasAnimating)
            damage.add(bounds);
    }
    // Whether the widget's look may depend on the parameter, so that a change of its value
    // repaints the widget. A widget that cannot tell says yes.
    virtual bool showsParam(uint32_t id) const { return (void)id, true; }
    virtual bool interactive() const { return true; }
    virtual std::optional<uint32_t> paramAt() const { return std::nullopt; }
    virtual std::optional<Help> help() const { return std::nullopt; }
    virtual void press(Point p, bool fine) { (void)p, (void)fine; }
    virtual void drag(Point p, bool fine) { (void)p, (void)fine; }
    virtual void release() {}
    virtual void doubleClick() {}
    virtual void wheel(float delta, bool fine) { (void)delta, (void)fine; }
    virtual void hover(Point p) { (void)p; }
    virtual bool editAreaContains(Point p) const { return (void)p, false; }
    virtual std::string editText() const { return {}; }
    virtual EditOptions editOptions() const { return {}; }
    virtual void commitEdit(const std::string& text) { (void)text; }
    virtual bool acceptsFilesHere(const std::vector<std::string>& paths) const { return (void)paths, false; }
    virtual bool acceptsFilesAnywhere(const std::vector<std::string>& paths) const { return (void)paths, false; }
    virtual void dropFiles(const std::vector<std::string>& paths) { (void)paths; }
    virtual bool isModal() const { return false; }
    virtual void keyPressed(KeyKind kind) { (void)kind; }
    virtual std::optional<DragPayload> dragPayload() const { return std::nullopt; }
    virtual bool acceptsPayload(const DragPayload& payload) const { return (void)payload, false; }
    virtual void dropPayload(const DragPayload& payload) { (void)payload; }

    // Set by the host only; widgets read them while drawing.
    Rect bounds;
    bool hovered = false;
    bool pressed = false;
    bool fileTarget = false;
    bool payloadTarget = false;
    TextEntry* textEntry = nullptr; // non-null exactly while this widget is typed into
};

// A widget bound to one parameter of the plug-in.
// [main-thread] every operation.
class Control : public Widget {
public:
    // Looks the definition up by id (first match); a missing id leaves def null, and such a
    // control then shows and changes nothing.
    Control(Plugin* plugin, uint32_t paramId, Rect bounds);

    std::optional<uint32_t> paramAt() const override;
    std::optional<Help> help() const override;

protected:
    Plugin* plugin;
    const ParamDef* def;
};

} // namespace vel::ui
