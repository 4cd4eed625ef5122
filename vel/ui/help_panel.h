#pragma once
// The help panel over the editor in help mode: dims the editor below the header, outlines
// every widget that has help and explains the one under the pointer, or the plug-in itself.
#include "vel/geom/rect.h"

#include <optional>

struct NVGcontext;

namespace vel::ui {

class WidgetHost;

namespace help_panel {
inline constexpr float width = 270.0f;
inline constexpr float wrapWidth = 246.0f;
inline constexpr float margin = 12.0f;
inline constexpr float headerBand = 48.0f; // the header stays undimmed so its "?" can be seen and pressed
inline constexpr const char* hint = "Point at a control to see what it does.";
} // namespace help_panel

// Draws only in help mode. [main-thread]
void drawHelpPanel(NVGcontext* context, const WidgetHost& host);

// Where the panel of the host's current help goes, its height measured from the text to show;
// empty outside help mode. [main-thread]
Rect helpPanelBox(NVGcontext* context, const WidgetHost& host);

// Where a panel of the given height goes in an editor of W by H: centred under the target, or
// above it when it would reach within 8 of the bottom; without a target centred at the top.
// Always 8 inside the left, right and bottom edges, and below the header when it fits. [main-thread]
Rect helpPanelRect(float editorWidth, float editorHeight, float panelHeight, const std::optional<Rect>& target);

} // namespace vel::ui
