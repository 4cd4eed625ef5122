#include "vel/ui/help_panel.h"

namespace vel::ui {

Rect helpPanelRect(float W, float H, float P, const std::optional<Rect>& target)
{
    float x = (W - help_panel::width) / 2.0f;
    float y = 64.0f;
    if (target) {
        x = target->x + target->w / 2.0f - help_panel::width / 2.0f;
        y = target->y + target->h + 10.0f;
        if (y + P > H - 8.0f)
            y = target->y - 10.0f - P;
    }
    const float right = W - 8.0f - help_panel::width;
    x = x > right ? right : (x < 8.0f ? 8.0f : x);
    // Checked against the bottom first: a panel too tall for the editor keeps its bottom in view.
    const float bottom = H - 8.0f - P;
    y = y > bottom ? bottom : (y < 56.0f ? 56.0f : y);
    return {x, y, help_panel::width, P};
}

}  // namespace vel::ui
