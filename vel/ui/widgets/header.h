#pragma once
#include "vel/ui/widget.h"

#include <string>
#include <string_view>

namespace vel::ui {

class WidgetHost;

// The title strip: icon, brand word and product name on the left, the help and zoom buttons
// on the right.
// [main-thread] every operation.
class Header : public Widget {
public:
    Header(Plugin* plugin, WidgetHost* host, Rect bounds);

    void draw(NVGcontext* context) override;
    void hover(Point p) override { hoverPoint = p; }
    bool showsParam(uint32_t) const override { return false; }
    void press(Point p, bool fine) override;

    // The product name without the author's handle and its space.
    static std::string titleOf(std::string_view name);
    // The zoom step after `zoom` on the zoom button's cycle.
    static double nextZoom(double zoom);

    Rect helpButton() const;
    Rect zoomButton() const;

    Plugin* plugin;
    WidgetHost* host;
    std::string title;
    Point hoverPoint;

private:
    bool vendorIsAuthor() const;
};

} // namespace vel::ui
