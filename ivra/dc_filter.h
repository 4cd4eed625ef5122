#pragma once

namespace hox {

// First-order DC blocker: y = pole * y1 + (x - x1).
struct DcFilter {
    float pole = 0.999f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

} // namespace hox
