#pragma once
#include "vel/ui/widgets/key_row.h"

namespace vel::ui {

// One key per choice of a selection parameter; exactly one is lit.
// [main-thread] every operation.
class Choice : public KeyRow {
public:
    Choice(Plugin* plugin, uint32_t paramId, Rect bounds);

    bool isOn(size_t index) const override;
    void activate(size_t index) override;
    bool isMarked(size_t index) const override { return isOn(index); }
};

} // namespace vel::ui
