// vel-host's commands over an LV2 plug-in, loaded from its bundle through lilv. Its parameters
// are its control inputs in port order, numbered from 0 (for a plug-in made from a CLAP one,
// the CLAP ids); their values are the ports' own, which LV2 gives in the parameter's range.
#include <lv2/atom/atom.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "tools/host/info_report.h"
#include "tools/host/plugin_session.h"
#include "vel/hosting/lv2_plugin.h"

namespace vel::host {
namespace {

using hosting::Lv2Plugin;
using hosting::Lv2Port;

// A URI shortened by the LV2 namespaces it is most likely in, for reading.
std::string shortUri(const std::string& uri)
{
    static constexpr std::pair<const char*, const char*> kPrefixes[] = {
        {"http://lv2plug.in/ns/lv2core#", "lv2:"},
        {"http://lv2plug.in/ns/extensions/ui#", "ui:"},
    };
    for (auto [prefix, shortName] : kPrefixes)
        if (uri.rfind(prefix, 0) == 0)
            return shortName + uri.substr(std::char_traits<char>::length(prefix));
    // An extension's own namespace, as its prefix is usually written: urid:map, state:interface.
    constexpr std::string_view kExtensions = "http://lv2plug.in/ns/ext/";
    if (uri.rfind(kExtensions, 0) == 0 && uri.find('#') != std::string::npos) {
        std::string rest = uri.substr(kExtensions.size());
        rest[rest.find('#')] = ':';
        return rest;
    }
    return uri;
}

// In a fixed order: lilv gives a node's values in no particular one.
std::string joined(std::vector<std::string> uris)
{
    std::sort(uris.begin(), uris.end());
    std::string out;
    for (const std::string& uri : uris)
        out += (out.empty() ? "" : ", ") + shortUri(uri);
    return out.empty() ? "(none)" : out;
}

std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Lower case with blanks removed, as typed texts are compared.
std::string folded(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// What a generic LV2 host shows for a value: the scale point's label, On or Off for a toggle,
// otherwise the number with its unit.
std::string portValueText(const Lv2Port& port, double value)
{
    for (const Lv2Port::ScalePoint& point : port.scalePoints)
        if (static_cast<float>(value) == point.value)
            return point.label;
    if (port.toggled)
        return value > 0.0 ? "On" : "Off";
    std::string text = port.integer ? number(std::round(value)) : number(value);
    return port.unitSymbol.empty() ? text : text + " " + port.unitSymbol;
}

// The other way: a label, a toggle's word, or a number in the port's unit (k for kilo where the
// unit is hertz).
std::optional<double> portTextValue(const Lv2Port& port, const std::string& text)
{
    const std::string typed = folded(text);
    if (typed.empty())
        return std::nullopt;
    for (const Lv2Port::ScalePoint& point : port.scalePoints)
        if (folded(point.label) == typed)
            return point.value;
    if (port.toggled) {
        if (typed == "on" || typed == "true")
            return 1.0;
        if (typed == "off" || typed == "false")
            return 0.0;
    }
    if (typed.rfind("-inf", 0) == 0)
        return port.min;
    std::istringstream in(typed);
    in.imbue(std::locale::classic());
    double value = 0.0;
    if (!(in >> value) || !std::isfinite(value))
        return std::nullopt;
    std::string rest;
    std::getline(in, rest);
    if (port.unitSymbol == "Hz" && !rest.empty() && rest[0] == 'k')
        value *= 1000.0;
    return value;
}

class Lv2Session final : public PluginSession {
public:
    explicit Lv2Session(std::unique_ptr<Lv2Plugin> plugin)
        : plugin_(std::move(plugin)), controls_(plugin_->controlInputs())
    {}

    bool activate(double rate, uint32_t frames) override { return plugin_->activate(rate, frames); }
    void deactivate() override { plugin_->deactivate(); }
    bool process(float* const* in, float* const* out, uint32_t channels, uint32_t frames) override
    {
        plugin_->run(in, channels, out, channels, frames);
        return true; // LV2's run reports nothing
    }

    std::vector<clap_param_info> paramInfos() const override
    {
        std::vector<clap_param_info> infos;
        for (size_t id = 0; id < controls_.size(); ++id) {
            const Lv2Port& p = *controls_[id];
            clap_param_info info{};
            info.id = static_cast<clap_id>(id);
            std::snprintf(info.name, sizeof info.name, "%s", p.name.c_str());
            info.flags = p.notOnGui ? CLAP_PARAM_IS_HIDDEN : CLAP_PARAM_IS_AUTOMATABLE;
            if (p.toggled || p.integer)
                info.flags |= CLAP_PARAM_IS_STEPPED;
            if (p.enumeration)
                info.flags |= CLAP_PARAM_IS_ENUM;
            info.min_value = p.min;
            info.max_value = p.max;
            info.default_value = p.defaultValue;
            infos.push_back(info);
        }
        return infos;
    }
    std::optional<double> value(clap_id id) const override
    {
        if (id >= controls_.size())
            return std::nullopt;
        return plugin_->control(controls_[id]->index);
    }
    std::string valueText(clap_id id, double value) const override
    {
        return id < controls_.size() ? portValueText(*controls_[id], value) : std::string();
    }
    std::optional<double> textToValue(clap_id id, const std::string& text) const override
    {
        if (id >= controls_.size())
            return std::nullopt;
        return portTextValue(*controls_[id], text);
    }
    // As a host's own control sets a port: within the range, whole for a stepped one.
    bool setValue(clap_id id, double value) override
    {
        if (id >= controls_.size())
            return false;
        plugin_->setControl(controls_[id]->index, static_cast<float>(withinRange(*controls_[id], value)));
        return true;
    }
    // lilv keeps the control values in a state even for a plug-in without the state interface.
    bool offersState() const override { return true; }
    std::optional<std::string> saveState() const override { return plugin_->saveState(); }
    // A state an LV2 host saved, or the state text of vel's CLAP build (below); anything else
    // is refused before lilv's parser would report it on standard error.
    bool loadState(std::string_view bytes) override
    {
        if (bytes.find("appliesTo") != std::string_view::npos)
            return plugin_->loadState(bytes);
        return loadStateText(bytes);
    }
    std::optional<uint32_t> mainInputChannels() const override
    {
        uint32_t count = 0;
        for (const Lv2Port& p : plugin_->ports())
            count += p.kind == Lv2Port::Kind::AudioInput ? 1 : 0;
        return count;
    }
    const char* stateName() const override { return "LV2 state"; }
    const char* hostValueTexts() const override
    {
        return "a number in the port's unit, a scale point's label, or On or Off for a toggle (an LV2 plug-in has "
               "no text parser a host can reach)";
    }
    hosting::Lv2Plugin* lv2Plugin() override { return plugin_.get(); }

    std::string infoReport() const override
    {
        const std::string release = plugin_->release(), version = plugin_->lv2Version();
        std::string out = plugin_->name() + (release.empty() ? "" : " " + release) + " by " +
                          (plugin_->authorName().empty() ? "(none)" : plugin_->authorName()) + " (LV2)\n";
        out += "  uri           " + plugin_->uri() + "\n";
        out += "  lv2 version   " + (version.empty() ? std::string("(none)") : version + " (minor.micro)") + "\n";
        out += "  classes       " + joined(plugin_->classes()) + "\n";
        out += "  bundle        " + plugin_->bundlePath() + "\n";
        out += "  binary        " + plugin_->binaryPath() + "\n";
        out += "  requires      " + joined(plugin_->requiredFeatures()) + "\n";
        out += "  optional      " + joined(plugin_->optionalFeatures()) + "\n";
        out += "  extension data " + joined(plugin_->extensionData()) + "\n";
        out += "Ports:\n";
        for (const Lv2Port& p : plugin_->ports()) {
            static constexpr const char* kKinds[] = {"audio in", "audio out", "control in", "control out", "other"};
            char line[512];
            std::snprintf(line, sizeof line, "  %2u  %-11s  %-16s  \"%s\"", p.index, kKinds[static_cast<int>(p.kind)],
                          p.symbol.c_str(), p.name.c_str());
            std::string text = line;
            if (p.kind == Lv2Port::Kind::ControlInput || p.kind == Lv2Port::Kind::ControlOutput) {
                text += "  " + number(p.min) + " to " + number(p.max);
                if (p.kind == Lv2Port::Kind::ControlInput)
                    text += ", default " + number(p.defaultValue);
                if (!p.unitSymbol.empty())
                    text += " " + p.unitSymbol;
                for (auto [flag, word] : {std::pair{p.toggled, "toggled"},
                                          {p.integer, "integer"},
                                          {p.enumeration, "enumeration"},
                                          {p.logarithmic, "logarithmic"},
                                          {p.notOnGui, "not-on-gui"},
                                          {p.optional, "optional"}})
                    if (flag)
                        text += std::string("  ") + word;
                for (const Lv2Port::ScalePoint& point : p.scalePoints)
                    text += "  " + number(point.value) + "=" + point.label;
            }
            out += text + "\n";
        }
        out += "UIs:\n";
        const std::vector<hosting::Lv2UiInfo> uis = plugin_->uis();
        if (uis.empty())
            out += "  none\n";
        for (const hosting::Lv2UiInfo& ui : uis)
            out += "  " + ui.uri + "  " + shortUri(ui.type) + "  " + ui.binaryPath + "\n";
        const auto presets = plugin_->presets();
        out += "Presets: " + (presets.empty() ? std::string("none") : std::to_string(presets.size())) + "\n";
        for (const auto& [uri, label] : presets)
            out += "  " + uri + "  \"" + label + "\"\n";
        out += parameterTable(paramInfos(), [&](clap_id id, double value) { return valueText(id, value); });
        return out;
    }

private:
    // A plug-in made by vel's LV2 wrapper keeps its CLAP state text as its one string property,
    // and its control symbols are the text's parameter keys: the text becomes that property,
    // and its parameter lines the control values, as LV2 restores the two together.
    bool loadStateText(std::string_view text)
    {
        if (text.rfind(kStateTextHeader, 0) != 0)
            return false;
        const std::optional<std::vector<hosting::Lv2StateProperty>> saved = plugin_->stateProperties();
        if (!saved)
            return false;
        const hosting::Lv2StateProperty* own = nullptr;
        int strings = 0;
        for (const hosting::Lv2StateProperty& p : *saved)
            if (p.type == LV2_ATOM__String && ++strings == 1)
                own = &p;
        if (strings != 1)
            return false;
        std::vector<std::pair<std::string, float>> values;
        std::istringstream lines{std::string(text)};
        lines.imbue(std::locale::classic());
        for (std::string line; std::getline(lines, line);) {
            const size_t equals = line.find('=');
            for (size_t id = 0; equals != std::string::npos && id < controls_.size(); ++id) {
                if (line.compare(0, equals, controls_[id]->symbol) != 0 || controls_[id]->symbol.size() != equals)
                    continue;
                std::istringstream number(line.substr(equals + 1));
                number.imbue(std::locale::classic());
                double value = 0.0;
                if (number >> value && std::isfinite(value))
                    values.emplace_back(controls_[id]->symbol, static_cast<float>(withinRange(*controls_[id], value)));
            }
        }
        return plugin_->loadState({{own->key, own->type, std::string(text)}}, values);
    }
    static double withinRange(const Lv2Port& p, double value)
    {
        value = std::clamp(value, static_cast<double>(p.min), static_cast<double>(p.max));
        return p.toggled || p.integer ? std::round(value) : value;
    }
    static constexpr std::string_view kStateTextHeader = "vel-state ";

    std::unique_ptr<Lv2Plugin> plugin_;
    std::vector<const Lv2Port*> controls_;
};

} // namespace

std::unique_ptr<PluginSession> openLv2Session(const std::string& path, std::string& error)
{
    std::unique_ptr<Lv2Plugin> plugin = Lv2Plugin::load(path, error);
    if (!plugin)
        return nullptr;
    return std::make_unique<Lv2Session>(std::move(plugin));
}

} // namespace vel::host
