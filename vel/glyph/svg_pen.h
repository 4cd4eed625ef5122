#pragma once
// Internal to the glyph module: traces into SVG path data.
#include "vel/glyph/pen.h"

#include <string>

namespace vel::glyph {

// Each call appends one command: "M", "L", "Q" or "C", then " x y" with two decimals for every
// point, commands separated by one space.
// [main-thread] every operation.
class SvgPen final : public Pen {
public:
    void moveTo(Point point) override;
    void lineTo(Point point) override;
    void quadTo(Point control, Point point) override;
    void cubicTo(Point control1, Point control2, Point point) override;

    const std::string& pathData() const { return data; }

private:
    void command(char letter);
    void point(Point p);

    std::string data;
};

} // namespace vel::glyph
