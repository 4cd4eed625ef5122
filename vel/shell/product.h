#pragma once
#include <cstdint>
#include <span>

#include "vel/clap/host.h"
#include "vel/clap/plugin.h"
#include "vel/core/param_def.h"
#include "vel/glyph/glyph_command.h"
#include "vel/shell/editor_link.h"

namespace vel {

class Plugin;
struct ThemeRow;
struct FactoryPreset;

// What the host is told the plug-in is: an effect, an effect that also takes notes, or an
// instrument (no audio input, notes in).
enum class PluginKind : uint32_t { Effect = 0, EffectWithNotes = 1, Instrument = 2 };

// Everything a product of the framework is, in one record given at construction: the
// framework makes the factory and the CLAP entry from it (product_entry.h), so a product has
// no entry code of its own.
struct Product {
    // [thread-safe] Makes the effect object for a host (makeEffect below). May throw (out of
    // memory); the host then gets no plug-in.
    using MakeEffect = Plugin* (*)(const clap_host* host, const Product& product);

    const clap_plugin_descriptor* descriptor = nullptr;
    std::span<const ParamDef> params;
    const ThemeRow* theme = nullptr;           // null: the grey row
    std::span<const glyph::GlyphCommand> icon; // empty: the header draws the fallback mark
    const EditorLink* editor = nullptr;        // the editor layer's tables; null: no editor
    std::span<const FactoryPreset> factoryPresets;
    PluginKind kind = PluginKind::Effect;
    MakeEffect makeEffect = nullptr;
};

// The usual MakeEffect: the effect class constructed from the host and the record.
template <typename Effect> Plugin* makeEffect(const clap_host* host, const Product& product)
{
    return new Effect(host, product);
}

} // namespace vel
