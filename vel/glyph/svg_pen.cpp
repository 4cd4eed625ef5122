#include "vel/glyph/svg_pen.h"

#include <charconv>

namespace vel::glyph {

namespace {

// Two decimals with a point whatever the locale, as " %.2f" would give in the C locale.
void appendNumber(std::string& out, float value)
{
    char buffer[64];
    buffer[0] = ' ';
    const auto result =
        std::to_chars(buffer + 1, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 2);
    out.append(buffer, result.ptr);
}

} // namespace

void SvgPen::command(char letter)
{
    if (!data.empty())
        data += ' ';
    data += letter;
}

void SvgPen::point(Point p)
{
    appendNumber(data, p.x);
    appendNumber(data, p.y);
}

void SvgPen::moveTo(Point p)
{
    command('M');
    point(p);
}

void SvgPen::lineTo(Point p)
{
    command('L');
    point(p);
}

void SvgPen::quadTo(Point control, Point p)
{
    command('Q');
    point(control);
    point(p);
}

void SvgPen::cubicTo(Point control1, Point control2, Point p)
{
    command('C');
    point(control1);
    point(control2);
    point(p);
}

} // namespace vel::glyph
