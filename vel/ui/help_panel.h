#pragma once
// The help panel over the editor in help mode: dims the editor below the header, outlines
// every widget that has help and explains the one under the pointer.
struct NVGcontext;

namespace vel::ui {

class WidgetHost;

void drawHelpPanel(NVGcontext* context, const WidgetHost& host);  // [main-thread]

}  // namespace vel::ui
