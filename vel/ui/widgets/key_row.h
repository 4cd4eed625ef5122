#pragma once
#include "vel/ui/widget.h"

#include <string>
#include <vector>

namespace vel::ui {

// A strip of push keys, each with a lamp and an upper-case caption. Subclasses decide what a
// key means; a click activates one key as a complete gesture of its own.
// [main-thread] every operation.
class KeyRow : public Widget {
public:
    struct Key {
        const ParamDef* param = nullptr;
        std::string caption;
    };

    KeyRow(Plugin* plugin, Rect bounds);

    void draw(NVGcontext* context) override;
    void hover(Point p) override;
    std::optional<uint32_t> paramAt() const override;
    bool showsParam(uint32_t id) const override;
    std::optional<Help> help() const override;
    void press(Point p, bool fine) override;

    virtual bool isOn(size_t index) const = 0;
    virtual void activate(size_t index) = 0;
    virtual bool isMarked(size_t index) const { return (void)index, false; }

    // The key a point falls to, by its x only: keyRects of the last draw, else equal widths.
    size_t keyAt(Point p) const;
    // The layout of a draw; `compact` says whether the compact key style was chosen.
    std::vector<Rect> layout(NVGcontext* context, bool& compact) const;

    Plugin* plugin;
    std::vector<Key> keys;
    Point hoverPoint;
    std::vector<Rect> keyRects;
    bool compact = false;

protected:
    const ParamDef* findParam(uint32_t id) const;

private:
    std::vector<Rect> equalWidths() const;
};

} // namespace vel::ui
