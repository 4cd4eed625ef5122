#pragma once
// The floating panel of help mode: the plug-in's description, or the title and text of the
// widget under the pointer, over a dimmed editor with every widget that has help outlined.
#include "vel/gfx/rect.h"

#include <optional>

namespace vel::ui {

namespace help_panel {
inline constexpr float width = 270.0f;
inline constexpr float wrapWidth = 246.0f;
inline constexpr float margin = 12.0f;
inline constexpr float headerBand = 48.0f;  // the header stays undimmed so its "?" can be seen and pressed
inline constexpr const char* hint = "Point at a control to see what it does.";
}  // namespace help_panel

// Where a panel of the given height goes in an editor of W by H: centred under the target, or
// above it when it would reach within 8 of the bottom; without a target centred at the top.
// Always 8 inside the left, right and bottom edges, and below the header when it fits.
Rect helpPanelRect(float editorWidth, float editorHeight, float panelHeight, const std::optional<Rect>& target);

}  // namespace vel::ui
