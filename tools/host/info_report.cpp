/*
 * Builds the plain-text description of a loaded plug-in by appending to one string in a fixed
 * order: descriptor, features, extensions, audio ports, note ports, parameters. infoReport writes
 * the head itself, then passes the same string to three section helpers, which print a short line
 * instead of a list when the plug-in lacks the extension. Both port sections share the loop in
 * eachPort. The parameter table gets its value texts through a callback, so it does not depend on
 * the plug-in type.
 */
#include "tools/host/info_report.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace vel::host {
namespace {

std::string printed(const char* format, auto... values)
{
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format, values...);
    // snprintf returns the length it wanted, not the length it wrote, and a negative number on an
    // encoding error. The clamp makes both usable as a size: 700 wanted characters give the 511
    // that fit before the terminator, and -1 gives an empty string.
    return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

std::string shown(const char* text) { return text && *text ? text : "(none)"; }

std::string number(double value) { return printed("%g", value); }

// Names come out in table order, whatever the bit values, so a stepped, automatable parameter
// reads "automatable,stepped". A bit without a row here is left out, and flags without a named bit
// give "-" so that the column is not blank.
std::string paramFlags(uint32_t flags)
{
    static constexpr std::pair<uint32_t, std::string_view> kNames[] = {
        {CLAP_PARAM_IS_AUTOMATABLE, "automatable"},
        {CLAP_PARAM_IS_MODULATABLE, "modulatable"},
        {CLAP_PARAM_IS_STEPPED, "stepped"},
        {CLAP_PARAM_IS_ENUM, "enum"},
        {CLAP_PARAM_IS_PERIODIC, "periodic"},
        {CLAP_PARAM_IS_HIDDEN, "hidden"},
        {CLAP_PARAM_IS_READONLY, "read-only"},
        {CLAP_PARAM_IS_BYPASS, "bypass"},
        {CLAP_PARAM_REQUIRES_PROCESS, "requires-process"},
        {CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID, "automatable-per-note-id"},
        {CLAP_PARAM_IS_AUTOMATABLE_PER_KEY, "automatable-per-key"},
        {CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL, "automatable-per-channel"},
        {CLAP_PARAM_IS_AUTOMATABLE_PER_PORT, "automatable-per-port"},
        {CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID, "modulatable-per-note-id"},
        {CLAP_PARAM_IS_MODULATABLE_PER_KEY, "modulatable-per-key"},
        {CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL, "modulatable-per-channel"},
        {CLAP_PARAM_IS_MODULATABLE_PER_PORT, "modulatable-per-port"},
    };
    std::string out;
    for (auto [bit, name] : kNames)
        if (flags & bit) {
            if (!out.empty())
                out += ',';
            out += name;
        }
    return out.empty() ? "-" : out;
}

// Inputs, then outputs, of an audio or note ports extension: "none" for a direction without
// ports, otherwise describe(input, index) for each.
template <typename Ports, typename Describe>
void eachPort(const Ports& ports, const clap_plugin* plugin, std::string& out, Describe describe)
{
    // The loop value doubles as CLAP's is_input argument, which count takes in the same form for
    // audio and note ports; that is what lets one template serve both.
    for (bool input : {true, false}) {
        uint32_t count = ports.count(plugin, input);
        if (count == 0)
            out += printed("  %-6s none\n", input ? "input" : "output");
        for (uint32_t i = 0; i < count; ++i)
            describe(input, i);
    }
}

void audioPorts(const hosting::HostedPlugin& plugin, std::string& out)
{
    auto* ports = plugin.extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    out += "Audio ports:\n";
    if (!ports) {
        out += "  (no clap.audio-ports)\n";
        return;
    }
    eachPort(*ports, plugin.plugin(), out, [&](bool input, uint32_t i) {
        clap_audio_port_info info{};
        // A refused query still leaves a line with the index, so the lines printed match the count
        // the plug-in reported. The note section below skips such a port instead.
        if (!ports->get(plugin.plugin(), i, input, &info)) {
            out += printed("  %-6s %u  (no information)\n", input ? "input" : "output", i);
            return;
        }
        std::string line = printed("  %-6s %u  id %u  \"%s\"  %u ch  %s", input ? "input" : "output", i, info.id,
                                   info.name, info.channel_count, shown(info.port_type).c_str());
        if (info.flags & CLAP_AUDIO_PORT_IS_MAIN)
            line += "  main";
        if (info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS)
            line += "  64-bit";
        // The pair is the id of a port in the opposite direction that can share its buffer with
        // this one. CLAP_INVALID_ID stands for no pair and must not be printed as an id.
        if (info.in_place_pair != CLAP_INVALID_ID)
            line += printed("  in place with %u", info.in_place_pair);
        out += line + "\n";
    });
}

void notePorts(const hosting::HostedPlugin& plugin, std::string& out)
{
    auto* ports = plugin.extension<clap_plugin_note_ports>(CLAP_EXT_NOTE_PORTS);
    out += "Note ports:\n";
    if (!ports) {
        out += "  none\n";
        return;
    }
    eachPort(*ports, plugin.plugin(), out, [&](bool input, uint32_t i) {
        clap_note_port_info info{};
        if (!ports->get(plugin.plugin(), i, input, &info))
            return;
        // Each dialect brings its own leading space, so the format below can join them straight to
        // the word: clap and midi give "dialects clap midi", and no known dialect gives "dialects"
        // alone.
        std::string dialects;
        if (info.supported_dialects & CLAP_NOTE_DIALECT_CLAP)
            dialects += " clap";
        if (info.supported_dialects & CLAP_NOTE_DIALECT_MIDI)
            dialects += " midi";
        if (info.supported_dialects & CLAP_NOTE_DIALECT_MIDI_MPE)
            dialects += " midi-mpe";
        if (info.supported_dialects & CLAP_NOTE_DIALECT_MIDI2)
            dialects += " midi2";
        out += printed("  %-6s %u  id %u  \"%s\"  dialects%s\n", input ? "input" : "output", i, info.id, info.name,
                       dialects.c_str());
    });
}

void parameters(const hosting::HostedPlugin& plugin, std::string& out)
{
    if (!plugin.extension<clap_plugin_params>(CLAP_EXT_PARAMS)) {
        out += "Parameters: none (no clap.params)\n";
        return;
    }
    out += parameterTable(plugin.paramInfos(), [&](clap_id id, double value) { return plugin.valueText(id, value); });
}

} // namespace

std::string infoReport(const hosting::HostedPlugin& plugin)
{
    const clap_plugin_descriptor* d = plugin.plugin()->desc;
    std::string out;
    out += printed("%s %s by %s\n", shown(d->name).c_str(), shown(d->version).c_str(), shown(d->vendor).c_str());
    out += "  id            " + shown(d->id) + "\n";
    out += "  description   " + shown(d->description) + "\n";
    out += "  url           " + shown(d->url) + "\n";
    out += "  manual url    " + shown(d->manual_url) + "\n";
    out += "  support url   " + shown(d->support_url) + "\n";
    out += printed("  clap version  %u.%u.%u (entry %u.%u.%u)\n", d->clap_version.major, d->clap_version.minor,
                   d->clap_version.revision, plugin.entry()->clap_version.major, plugin.entry()->clap_version.minor,
                   plugin.entry()->clap_version.revision);
    std::string features;
    // A null pointer ends the list, and the extra test on f covers a descriptor without any list.
    // The separator is chosen before the append, so two features read "a, b" with no comma at
    // either end.
    for (const char* const* f = d->features; f && *f; ++f)
        features += (features.empty() ? "" : ", ") + std::string(*f);
    out += "  features      " + (features.empty() ? std::string("(none)") : features) + "\n";

    // Only these ids are asked for, so an extension outside the list does not show up in the
    // report. A non-null pointer counts as offered; none of its functions is called for this line.
    static constexpr const char* kExtensions[] = {CLAP_EXT_AUDIO_PORTS, CLAP_EXT_NOTE_PORTS,   CLAP_EXT_PARAMS,
                                                  CLAP_EXT_STATE,       CLAP_EXT_LATENCY,      CLAP_EXT_RENDER,
                                                  CLAP_EXT_GUI,         CLAP_EXT_TIMER_SUPPORT};
    std::string offered;
    for (const char* id : kExtensions)
        if (plugin.plugin()->get_extension(plugin.plugin(), id))
            offered += (offered.empty() ? "" : ", ") + std::string(id);
    out += "Extensions:     " + (offered.empty() ? std::string("(none of the known ones)") : offered) + "\n";

    audioPorts(plugin, out);
    notePorts(plugin, out);
    parameters(plugin, out);
    return out;
}

// Works in two passes, because a column's width is known only after its longest cell: the first
// turns every value into text, the second prints. An empty infos gives "Parameters: 0" and the
// heading row alone.
std::string parameterTable(const std::vector<clap_param_info>& infos,
                           const std::function<std::string(clap_id, double)>& valueText)
{
    std::string out;
    struct Row {
        std::string id, name, min, max, def, text, flags;
    };
    std::vector<Row> rows{{"id", "name", "min", "max", "default", "default text", "flags"}};
    for (const clap_param_info& info : infos) {
        std::string name = info.module[0] ? std::string(info.module) + "/" + info.name : std::string(info.name);
        std::string text = valueText(info.id, info.default_value);
        rows.push_back({std::to_string(info.id), name, number(info.min_value), number(info.max_value),
                        number(info.default_value), text.empty() ? "(no text)" : text, paramFlags(info.flags)});
    }
    // The headings are an ordinary first row and count towards the widths. With ids 7 and 120,
    // width[0] becomes 3 and the 7 gets two spaces before it. Flags have no width, since padding
    // the last column would only add trailing spaces.
    size_t width[6] = {};
    for (const Row& row : rows) {
        const std::string* cells[6] = {&row.id, &row.name, &row.min, &row.max, &row.def, &row.text};
        for (int c = 0; c < 6; ++c)
            width[c] = std::max(width[c], cells[c]->size());
    }
    out += printed("Parameters: %zu\n", infos.size());
    // A plain %*s pads on the left, so ids and numbers line up at their right edge; %-*s pads on
    // the right for names and texts. printf expects each width as an int, hence the casts.
    for (const Row& row : rows)
        out += printed("  %*s  %-*s  %*s  %*s  %*s  %-*s  %s\n", static_cast<int>(width[0]), row.id.c_str(),
                       static_cast<int>(width[1]), row.name.c_str(), static_cast<int>(width[2]), row.min.c_str(),
                       static_cast<int>(width[3]), row.max.c_str(), static_cast<int>(width[4]), row.def.c_str(),
                       static_cast<int>(width[5]), row.text.c_str(), row.flags.c_str());
    return out;
}

} // namespace vel::host
