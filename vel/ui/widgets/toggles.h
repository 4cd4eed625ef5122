#pragma once
#include "vel/ui/widgets/key_row.h"

#include <utility>

namespace vel::ui {

// One on/off parameter per key.
// [main-thread] every operation.
class Toggles : public KeyRow {
public:
    // An empty caption shows the parameter's name.
    Toggles(Plugin* plugin, Rect bounds, const std::vector<std::pair<uint32_t, std::string>>& entries);

    bool isOn(size_t index) const override;
    void activate(size_t index) override;
};

} // namespace vel::ui
