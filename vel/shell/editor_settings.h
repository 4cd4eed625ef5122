#pragma once
#include "vel/gfx/look.h"

namespace vel {

// The editor settings an instance keeps and saves with its state.
struct EditorSettings {
    double zoom = 1.0;
    float savedWidth = 0.0f; // logical units; 0: no size saved
    float savedHeight = 0.0f;
    float glow = look::defaultGlow;
    float trails = look::defaultTrails;
};

} // namespace vel
