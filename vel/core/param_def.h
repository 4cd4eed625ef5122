#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vel {

enum class ParamKind : uint32_t {
    Plain = 0,
    Decibels = 1,
    Percent = 2,
    Hertz = 3,
    Milliseconds = 4,
    Balance = 5,
    OnOff = 6,
    Selection = 7,
};

// One constant definition per parameter; tables of them are static data.
struct ParamDef {
    uint32_t id = 0;
    std::string_view key;
    std::string_view name;
    ParamKind kind = ParamKind::Plain;
    double min = 0.0;
    double max = 1.0;
    double defaultValue = 0.0;
    std::span<const std::string_view> labels;
    bool logarithmic = false;
    bool minusInfAtMin = false;
    std::string_view help;
    bool hidden = false;
};

// What makes a parameter's value texts what they are, from its display definition: when it
// changes, every text shown for the parameter may change with it.
struct TextMapping {
    ParamKind kind;
    double min, max;
    bool logarithmic, minusInfAtMin;
    const std::string_view* labels;
    size_t labelCount;
    bool operator==(const TextMapping&) const = default;
    static TextMapping of(const ParamDef& display)
    {
        return {display.kind,          display.min,           display.max,          display.logarithmic,
                display.minusInfAtMin, display.labels.data(), display.labels.size()};
    }
};

// A parameter's place in its plug-in's table. The id is what hosts, state texts and editor edits
// name; the index is where the store keeps the value. A product's table gives each parameter
// its index as id (idsAreIndices), but the two stay apart by type wherever an operation could
// take either.
enum class ParamIndex : uint32_t {};
constexpr uint32_t toUint(ParamIndex index) { return static_cast<uint32_t>(index); }

// True when every definition's id is its index in the table, as in the products' tables.
constexpr bool idsAreIndices(std::span<const ParamDef> defs)
{
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].id != i)
            return false;
    return true;
}

// Toggles and choices hold whole numbers only.
constexpr bool isStepped(ParamKind kind) { return kind == ParamKind::OnOff || kind == ParamKind::Selection; }

// Into [min, max], then to a whole step for the stepped kinds (halves away from zero).
// A value that is not a number lands on min, so whatever comes out is in range.
// Inline: the audio thread clamps every host value it reads.
inline double clamp(const ParamDef& def, double x)
{
    if (!(x >= def.min)) // also catches NaN
        x = def.min;
    else if (x > def.max)
        x = def.max;
    if (isStepped(def.kind))
        x = std::round(x);
    return x;
}

// The normalised travel 0..1 that widgets and the display mapping use.
double toNormalised(const ParamDef& def, double x);
double fromNormalised(const ParamDef& def, double n);

// True when showing or typing through `display` needs the normalised detour.
bool needsMapping(const ParamDef& def, const ParamDef& display);

} // namespace vel
