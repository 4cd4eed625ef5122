#pragma once
#include "vel/ui/widgets/toggles.h"

namespace vel::ui {

// A single on/off key captioned with the parameter's name.
// [main-thread] every operation.
class Toggle : public Toggles {
public:
    Toggle(Plugin* plugin, uint32_t paramId, Rect bounds);
};

} // namespace vel::ui
