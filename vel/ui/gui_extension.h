#pragma once
#include "vel/shell/editor_link.h"
#include "vel/ui/window.h"

namespace vel::ui {

// The "clap.gui" and "clap.timer-support" tables over vel::ui::Window, for a product's record
// to name (Product::editor). [thread-safe]
const EditorLink& editorLink();

// The views of the windows that create makes from now on; empty for the system's child view.
// Tests put a fake view here. [main-thread]
void setViewFactory(Window::ViewFactory factory);

// The editor's timer period: the host's timer paces every frame.
constexpr uint32_t kTimerPeriodMs = 16;

} // namespace vel::ui
