#pragma once
// The flat list of editor widgets and the rules that route input to them. List order is draw
// order; hit tests run from the end, so later widgets lie on top.
#include "vel/ui/damage.h"
#include "vel/ui/input.h"
#include "vel/ui/menu_item.h"
#include "vel/ui/text_entry.h"
#include "vel/ui/widget.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct NVGcontext;

namespace vel::ui {

class PopupMenu;

class WidgetHost {
public:
    WidgetHost();
    ~WidgetHost();
    WidgetHost(const WidgetHost&) = delete;
    WidgetHost& operator=(const WidgetHost&) = delete;

    // Constructs a widget at the end of the list; the pointer stays valid until reset.
    template <typename W, typename... Args> W* add(Args&&... args)
    {
        auto widget = std::make_unique<W>(std::forward<Args>(args)...);
        W* raw = widget.get();
        widgets_.push_back(std::move(widget));
        return raw;
    }

    // All [main-thread].
    // Commits a text entry, closes the menu, drops every widget and takes the new size.
    void reset(float width, float height);
    // Background, every widget (tick, then draw), the payload caption, help panel and menu.
    void draw(NVGcontext* context, double dt);
    // The two halves of draw: every widget's tick, then the drawing. The tick returns what it
    // changed of the widgets' looks.
    Damage tickAll(double dt);
    // Which part of a frame drawAll paints: all of it; the still layer (the background and every
    // widget but the moving ones); or what goes over that (the moving widgets, then the help
    // panel, menu and payload caption).
    enum class Layer : uint8_t { All, Still, Over };
    // With `within`, only the widgets that reach into it are drawn (the rest lie outside the
    // repainted pixels); a widget is taken to reach up to `reach` beyond its bounds.
    void drawAll(NVGcontext* context, const Rect* within = nullptr, Layer layer = Layer::All,
                 const std::vector<const Widget*>& moving = {});
    static constexpr float reach = 8.0f;
    // The widgets animating now, in list order: their next tick changes how they look.
    std::vector<const Widget*> animatingWidgets() const;
    // The moving widgets and every widget after one of them in the list that may share pixels
    // with it, in list order: painted over all the others, they give the pixels of a frame
    // painted in order.
    std::vector<const Widget*> paintedOver(const std::vector<const Widget*>& moving) const;
    // Adds every widget that shows the parameter to the damage.
    void damageParam(uint32_t id);
    void prepareAll(NVGcontext* context, double zoom, double dt);

    void pointerMove(Point p, bool fine);
    void pointerPress(Point p, bool fine, bool isDouble);
    void pointerRelease();
    void wheel(Point p, float delta, bool fine);
    void pointerLeave();
    void key(KeyKind kind);
    void text(std::string_view bytes);
    void endTextEntry(bool commit);
    // One input record, routed to the call above that takes it.
    void feed(const Input& input);

    void beginTextEntry(Widget* widget);
    void openMenu(std::vector<MenuItem> items, Point p);
    void closeMenu();
    std::optional<uint32_t> paramAt(Point p) const;
    Widget* modalWidget() const;
    bool animating() const;
    void closeHelp();
    void toggleHelp(); // the header's help button: also closes any menu

    bool filesOver(Point p, const std::vector<std::string>& paths);
    void filesLeave();
    bool filesDrop(Point p, const std::vector<std::string>& paths);

    // The topmost interactive widget containing p, or null.
    Widget* widgetAt(Point p) const;
    // The topmost widget containing p that has help, interactive or not, or null.
    Widget* helpWidgetAt(Point p) const;

    bool menuOpen() const { return menu_ != nullptr; }
    bool textEntryActive() const { return textEntryWidget_ != nullptr; }

    // What the widgets, the editor and its tests read of the host.
    float width() const { return width_; }
    float height() const { return height_; }
    const std::vector<std::unique_ptr<Widget>>& widgets() const { return widgets_; }
    Widget* captured() const { return captured_; }
    Widget* hovered() const { return hovered_; }
    PopupMenu* menu() const { return menu_.get(); }
    bool helpMode() const { return helpMode_; }
    void setHelpMode(bool on) { helpMode_ = on; }
    Widget* helpTarget() const { return helpTarget_; }
    // The help panel's texts with nothing under the pointer: the plug-in's name and description,
    // its version and the maker's credit.
    const std::string& defaultTitle() const { return defaultTitle_; }
    const std::string& defaultText() const { return defaultText_; }
    const std::string& version() const { return version_; }
    const std::string& credit() const { return credit_; }
    void setDefaultHelp(std::string title, std::string text, std::string version, std::string credit)
    {
        defaultTitle_ = std::move(title);
        defaultText_ = std::move(text);
        version_ = std::move(version);
        credit_ = std::move(credit);
    }
    Widget* textEntryWidget() const { return textEntryWidget_; }
    Widget* filesTarget() const { return filesTarget_; }
    const std::optional<DragPayload>& payload() const { return payload_; }
    TextEntry& entry() { return entry_; }
    const TextEntry& entry() const { return entry_; }
    // What input and the operations above changed since the editor last drew; the editor
    // repaints it and clears it.
    Damage& damage() { return damage_; }
    const Damage& damage() const { return damage_; }

private:
    float width_ = 0.0f;
    float height_ = 0.0f;
    std::vector<std::unique_ptr<Widget>> widgets_;
    Widget* captured_ = nullptr;
    Widget* hovered_ = nullptr;
    std::unique_ptr<PopupMenu> menu_;
    bool helpMode_ = false;
    Widget* helpTarget_ = nullptr;
    std::string defaultTitle_, defaultText_, version_, credit_;
    Widget* textEntryWidget_ = nullptr;
    Widget* filesTarget_ = nullptr;
    std::optional<DragPayload> payload_;
    Point payloadPoint_;
    Widget* payloadTarget_ = nullptr;
    TextEntry entry_;
    Damage damage_;

    Widget* filesTargetAt(Point p, const std::vector<std::string>& paths) const;
    void setHovered(Widget* widget);
    void setFilesTarget(Widget* widget);
    void deliverPayload();
    void releaseCaptured();
};

} // namespace vel::ui
