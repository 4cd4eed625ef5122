#include "vel/ui/damage.h"

#include <algorithm>
#include <cmath>

namespace vel::ui {

void Damage::add(const Rect& r)
{
    if (r.w <= 0.0f || r.h <= 0.0f)
        return;
    if (!any) {
        left = r.x, top = r.y, right = r.x + r.w, bottom = r.y + r.h;
        any = true;
        return;
    }
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
}

void Damage::add(const Damage& other)
{
    if (other.all)
        all = true;
    if (other.any)
        add(Rect{other.left, other.top, other.right - other.left, other.bottom - other.top});
}

PixelBox Damage::pixels(double zoom, int width, int height) const
{
    if (all)
        return {0, 0, width, height};
    if (!any)
        return {};
    auto out = [zoom](float logical, float grow, auto round) {
        return static_cast<int>(round(static_cast<double>(logical + grow) * zoom));
    };
    const auto down = [](double v) { return std::floor(v); };
    const auto up = [](double v) { return std::ceil(v); };
    PixelBox box{out(left, -margin, down), out(top, -margin, down), out(right, margin, up),
                 out(bottom, margin, up)};
    box.left = std::clamp(box.left, 0, width);
    box.right = std::clamp(box.right, box.left, width);
    box.top = std::clamp(box.top, 0, height);
    box.bottom = std::clamp(box.bottom, box.top, height);
    return box;
}

} // namespace vel::ui
