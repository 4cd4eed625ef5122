#include "ivra/icon.h"

namespace hox {

namespace {

using vel::glyph::GlyphCommand;

constexpr GlyphCommand move(float x, float y) { return {GlyphCommand::Move, {x, y}, {}, {}}; }

constexpr GlyphCommand line(float x, float y) { return {GlyphCommand::Line, {x, y}, {}, {}}; }

// The rectangle's last line returns to its first corner; there is no close command.
constexpr GlyphCommand icon[] = {
    move(0.5f, 0.08f),  line(0.5f, 0.40f),  move(0.5f, 0.72f),  line(0.5f, 0.92f),
    move(0.26f, 0.40f), line(0.74f, 0.40f), line(0.74f, 0.72f), line(0.26f, 0.72f),
    line(0.26f, 0.40f), move(0.38f, 0.56f), line(0.62f, 0.56f),
};

} // namespace

std::span<const vel::glyph::GlyphCommand> ivraIcon() { return icon; }

} // namespace hox
