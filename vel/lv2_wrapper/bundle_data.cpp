#include "vel/lv2_wrapper/bundle_data.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "vel/clap/ext/vel_param_hints.h"
#include "vel/lv2_wrapper/port_layout.h"
#include "vel/lv2_wrapper/uris.h"

namespace vel::lv2 {
namespace {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

std::string iri(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '<';
    out += text;
    out += '>';
    return out;
}

// A decimal number in Turtle, the shortest that reads back as the same double, never in the
// user's locale: 0.0, -60.0, 120.0, 0.25.
std::string number(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// A port symbol is a C identifier.
std::string symbolOf(std::string_view key, size_t index)
{
    std::string symbol;
    for (const char c : key)
        symbol += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0])))
        symbol = "param_" + std::to_string(index) + (symbol.empty() ? "" : "_" + symbol);
    return symbol;
}

std::string presetUri(const PluginSummary& s, size_t index)
{
    std::string slug;
    for (const char c : s.presets[index].name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    return pluginUri(*s.descriptor) + "#preset-" + std::to_string(index + 1) + (slug.empty() ? "" : "-" + slug);
}

bool hasFeature(const clap_plugin_descriptor& d, std::string_view feature)
{
    for (const char* const* f = d.features; f && *f; ++f)
        if (feature == *f)
            return true;
    return false;
}

// LV2's plug-in classes for CLAP's features; a plug-in that names none is just a plug-in.
const char* classOf(const clap_plugin_descriptor& d)
{
    if (hasFeature(d, CLAP_PLUGIN_FEATURE_UTILITY))
        return "lv2:UtilityPlugin";
    if (hasFeature(d, CLAP_PLUGIN_FEATURE_MIXING))
        return "lv2:MixerPlugin";
    if (hasFeature(d, CLAP_PLUGIN_FEATURE_INSTRUMENT))
        return "lv2:InstrumentPlugin";
    return nullptr;
}

// "1.2.3": the minor and micro numbers (LV2 leaves the major number to the URI).
void versionOf(const char* version, int& minor, int& micro)
{
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (const char* c = version ? version : ""; *c && part < 3; ++c) {
        if (*c == '.')
            ++part;
        else if (*c >= '0' && *c <= '9')
            parts[part] = parts[part] * 10 + (*c - '0');
        else
            break;
    }
    minor = parts[1];
    micro = parts[2];
}

const char* unitOf(uint32_t unit)
{
    switch (unit) {
    case VEL_PARAM_UNIT_DECIBELS:
        return "units:db";
    case VEL_PARAM_UNIT_PERCENT:
        return "units:pc";
    case VEL_PARAM_UNIT_HERTZ:
        return "units:hz";
    case VEL_PARAM_UNIT_MILLISECONDS:
        return "units:ms";
    default:
        return nullptr;
    }
}

const char* const kPrefixes = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                              "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                              "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                              "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
                              "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                              "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                              "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                              "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                              "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                              "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                              "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

std::string audioPort(uint32_t index, bool input, const char* symbol, const char* name)
{
    return "[\n        a lv2:" + std::string(input ? "InputPort" : "OutputPort") + " , lv2:AudioPort ;\n" +
           "        lv2:index " + std::to_string(index) + " ;\n        lv2:symbol " + quoted(symbol) +
           " ;\n        lv2:name " + quoted(name) + "\n    ]";
}

std::string controlPort(uint32_t index, const PluginSummary::Param& p)
{
    const clap_param_info& info = p.info;
    std::string out = "[\n        a lv2:InputPort , lv2:ControlPort ;\n        lv2:index " + std::to_string(index) +
                      " ;\n        lv2:symbol " + quoted(symbolOf(p.key, index - PortLayout::kFirstControl)) +
                      " ;\n        lv2:name " + quoted(info.name) + " ;\n        lv2:default " +
                      number(info.default_value) + " ;\n        lv2:minimum " + number(info.min_value) +
                      " ;\n        lv2:maximum " + number(info.max_value);
    std::vector<std::string> properties;
    const bool stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
    const bool enumeration = stepped && (info.flags & CLAP_PARAM_IS_ENUM) && !p.labels.empty();
    if (stepped && !enumeration && info.min_value == 0.0 && info.max_value == 1.0)
        properties.push_back("lv2:toggled");
    else if (stepped)
        properties.push_back("lv2:integer");
    if (enumeration)
        properties.push_back("lv2:enumeration");
    if (p.logarithmic && info.min_value > 0.0)
        properties.push_back("pprops:logarithmic");
    if (info.flags & CLAP_PARAM_IS_HIDDEN)
        properties.push_back("pprops:notOnGUI");
    for (size_t i = 0; i < properties.size(); ++i)
        out += (i == 0 ? " ;\n        lv2:portProperty " : " , ") + properties[i];
    if (const char* unit = unitOf(p.unit))
        out += " ;\n        units:unit " + std::string(unit);
    if (enumeration)
        for (size_t i = 0; i < p.labels.size(); ++i)
            out += std::string(i == 0 ? " ;\n        lv2:scalePoint " : " , ") + "[ rdfs:label " + quoted(p.labels[i]) +
                   " ; rdf:value " + number(info.min_value + static_cast<double>(i)) + " ]";
    return out + "\n    ]";
}

std::string meterPort(uint32_t index, const MeterPort& meter)
{
    return "[\n        a lv2:OutputPort , lv2:ControlPort ;\n        lv2:index " + std::to_string(index) +
           " ;\n        lv2:symbol " + quoted(meter.symbol) + " ;\n        lv2:name " + quoted(meter.name) +
           " ;\n        lv2:default " + number(kMeterFloorDb) + " ;\n        lv2:minimum " + number(kMeterFloorDb) +
           " ;\n        lv2:maximum " + number(kMeterCeilingDb) + " ;\n        units:unit units:db\n    ]";
}

} // namespace

std::string pluginTtlName(const PluginSummary& summary)
{
    const std::string& binary = summary.binary;
    const size_t dot = binary.rfind('.');
    return (dot == std::string::npos ? binary : binary.substr(0, dot)) + ".ttl";
}

std::string manifestTtl(const PluginSummary& s)
{
    const std::string uri = pluginUri(*s.descriptor);
    const std::string ttl = iri(pluginTtlName(s));
    std::string out = std::string(kPrefixes) + iri(uri) + "\n    a lv2:Plugin ;\n    lv2:binary " + iri(s.binary) +
                      " ;\n    rdfs:seeAlso " + ttl + " .\n";
    for (const auto& [ui, type] : {std::pair{uiUri(*s.descriptor), "X11UI"}, {gtk3UiUri(*s.descriptor), "Gtk3UI"}})
        out += std::string("\n") + iri(ui) + "\n    a ui:" + type + " ;\n    ui:binary " + iri(s.binary) +
               " ;\n    rdfs:seeAlso " + ttl + " .\n";
    for (size_t i = 0; i < s.presets.size(); ++i)
        out += std::string("\n") + iri(presetUri(s, i)) + "\n    a pset:Preset ;\n    lv2:appliesTo " + iri(uri) +
               " ;\n    rdfs:label " + quoted(s.presets[i].name) + " ;\n    rdfs:seeAlso <presets.ttl> .\n";
    return out;
}

std::string pluginTtl(const PluginSummary& s)
{
    const clap_plugin_descriptor& d = *s.descriptor;
    int minor = 0, micro = 0;
    versionOf(d.version, minor, micro);
    // A doap:Project too: the maintainer's properties are a project's.
    std::string out = std::string(kPrefixes) + iri(pluginUri(d)) + "\n    a lv2:Plugin , doap:Project";
    if (const char* kind = classOf(d))
        out += " , " + std::string(kind);
    out += " ;\n    doap:name " + quoted(d.name ? d.name : "") + " ;\n";
    if (d.vendor && *d.vendor) {
        out += "    doap:maintainer [\n        foaf:name " + quoted(d.vendor);
        if (d.url && *d.url)
            out += " ;\n        foaf:homepage " + iri(d.url);
        out += "\n    ] ;\n";
    }
    if (d.description && *d.description)
        out += "    rdfs:comment " + quoted(d.description) + " ;\n";
    // The release as the project numbers it; lv2:minorVersion and microVersion are LV2's own.
    if (d.version && *d.version)
        out += "    doap:release [\n        doap:revision " + quoted(d.version) + "\n    ] ;\n";
    out += "    lv2:minorVersion " + std::to_string(minor) + " ;\n    lv2:microVersion " + std::to_string(micro) +
           " ;\n    lv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n"
           "    opts:supportedOption bufsz:maxBlockLength ;\n"
           "    lv2:extensionData state:interface ;\n    ui:ui " +
           iri(uiUri(d)) + " , " + iri(gtk3UiUri(d)) + " ;\n    lv2:port ";
    std::vector<std::string> ports = {
        audioPort(PortLayout::kInLeft, true, "in_left", "Left In"),
        audioPort(PortLayout::kInRight, true, "in_right", "Right In"),
        audioPort(PortLayout::kOutLeft, false, "out_left", "Left Out"),
        audioPort(PortLayout::kOutRight, false, "out_right", "Right Out"),
    };
    for (size_t i = 0; i < s.params.size(); ++i)
        ports.push_back(controlPort(PortLayout::kFirstControl + static_cast<uint32_t>(i), s.params[i]));
    const PortLayout layout{static_cast<uint32_t>(s.params.size())};
    for (uint32_t m = 0; m < PortLayout::kMeterCount; ++m)
        ports.push_back(meterPort(layout.firstMeter() + m, kMeterPorts[m]));
    for (size_t i = 0; i < ports.size(); ++i)
        out += (i == 0 ? "" : " , ") + ports[i];
    // The X11 UI is driven by the host's idle calls, which hosts make through extension data:
    // idleInterface is no feature a host hands over, so requiring it turns careful hosts away.
    // The Gtk3 one is the same editor in a widget that drives itself, for Gtk3 hosts whose suil
    // cannot embed X11.
    out += " .\n\n" + iri(uiUri(d)) + "\n    a ui:X11UI ;\n    ui:binary " + iri(s.binary) +
           " ;\n    lv2:requiredFeature ui:parent , <http://lv2plug.in/ns/ext/instance-access> ;\n"
           "    lv2:optionalFeature ui:resize , ui:touch , ui:idleInterface ;\n"
           "    lv2:extensionData ui:idleInterface .\n\n" +
           iri(gtk3UiUri(d)) + "\n    a ui:Gtk3UI ;\n    ui:binary " + iri(s.binary) +
           " ;\n    lv2:requiredFeature <http://lv2plug.in/ns/ext/instance-access> ;\n"
           "    lv2:optionalFeature ui:touch .\n";
    return out;
}

std::string presetsTtl(const PluginSummary& s)
{
    if (s.presets.empty())
        return {};
    std::string out = kPrefixes;
    for (size_t i = 0; i < s.presets.size(); ++i) {
        const PluginSummary::Preset& preset = s.presets[i];
        out += iri(presetUri(s, i)) + "\n    a pset:Preset ;\n    lv2:appliesTo " + iri(pluginUri(*s.descriptor)) +
               " ;\n    rdfs:label " + quoted(preset.name);
        for (size_t p = 0; p < s.params.size() && p < preset.values.size(); ++p)
            out += std::string(p == 0 ? " ;\n    lv2:port " : " , ") + "[\n        lv2:symbol " +
                   quoted(symbolOf(s.params[p].key, p)) + " ;\n        pset:value " + number(preset.values[p]) +
                   "\n    ]";
        out += " .\n\n";
    }
    return out;
}

} // namespace vel::lv2
