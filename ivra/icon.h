#pragma once
#include "vel/glyph/glyph_command.h"

#include <span>

namespace hox {

// Ivra's icon: a vertical line above and below a rectangle, and a line across its middle.
std::span<const vel::glyph::GlyphCommand> ivraIcon();

} // namespace hox
