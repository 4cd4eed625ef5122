#include "vel/hosting/lv2_plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/parameters/parameters.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/units/units.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace vel::hosting {
namespace {

constexpr const char* kDoapRelease = "http://usefulinc.com/ns/doap#release";
constexpr const char* kDoapRevision = "http://usefulinc.com/ns/doap#revision";
constexpr const char* kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";
constexpr const char* kRdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";

// A node the caller owns, freed with it.
class Node {
public:
    Node(LilvNode* node) : node_(node) {}
    Node(LilvWorld* world, const char* uri) : node_(lilv_new_uri(world, uri)) {}
    ~Node() { lilv_node_free(node_); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    operator const LilvNode*() const { return node_; }
    const LilvNode* get() const { return node_; }

private:
    LilvNode* node_;
};

std::string text(const LilvNode* node) { return node ? lilv_node_as_string(node) : std::string(); }

// A file URI's path, or the URI itself when it is none.
std::string pathOf(const LilvNode* uri)
{
    if (!uri)
        return {};
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    std::string out = path ? path : lilv_node_as_uri(uri);
    lilv_free(path);
    return out;
}

std::vector<std::string> uriList(const LilvNodes* nodes)
{
    std::vector<std::string> out;
    LILV_FOREACH(nodes, i, nodes)
    out.push_back(text(lilv_nodes_get(nodes, i)));
    return out;
}

// The symbols of the units LV2 itself defines, for value texts.
std::string unitSymbol(const std::string& unit)
{
    static constexpr std::pair<const char*, const char*> kSymbols[] = {
        {LV2_UNITS__db, "dB"},         {LV2_UNITS__hz, "Hz"},
        {LV2_UNITS__khz, "kHz"},       {LV2_UNITS__mhz, "MHz"},
        {LV2_UNITS__pc, "%"},          {LV2_UNITS__ms, "ms"},
        {LV2_UNITS__s, "s"},           {LV2_UNITS__min, "min"},
        {LV2_UNITS__cent, "ct"},       {LV2_UNITS__semitone12TET, "semi"},
        {LV2_UNITS__bpm, "BPM"},       {LV2_UNITS__oct, "oct"},
        {LV2_UNITS__beat, "beats"},    {LV2_UNITS__bar, "bars"},
        {LV2_UNITS__frame, "frames"},  {LV2_UNITS__degree, "deg"},
        {LV2_UNITS__midiNote, "note"}, {LV2_UNITS__m, "m"},
        {LV2_UNITS__cm, "cm"},         {LV2_UNITS__mm, "mm"},
        {LV2_UNITS__km, "km"},         {LV2_UNITS__inch, "in"},
        {LV2_UNITS__mile, "mi"},
    };
    for (auto [uri, symbol] : kSymbols)
        if (unit == uri)
            return symbol;
    return {};
}

} // namespace

std::unique_ptr<Lv2Plugin> Lv2Plugin::load(const std::string& bundlePath, std::string& error, const std::string& uri)
{
    std::error_code problem;
    std::filesystem::path folder = std::filesystem::absolute(bundlePath, problem);
    if (problem || !std::filesystem::is_directory(folder, problem)) {
        error = "cannot load " + bundlePath + ": not an LV2 bundle folder";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(folder / "manifest.ttl", problem)) {
        error = "cannot load " + bundlePath + ": the bundle has no manifest.ttl";
        return nullptr;
    }
    std::unique_ptr<Lv2Plugin> self(new Lv2Plugin);
    self->urids_ = std::make_unique<UridMap>();
    self->features_ = std::make_unique<Lv2HostFeatures>(*self->urids_);
    self->world_ = lilv_world_new();
    std::string folderText = folder.lexically_normal().string();
    if (folderText.empty() || folderText.back() != '/')
        folderText += '/'; // a bundle's URI is a folder's
    {
        Node bundle(lilv_new_file_uri(self->world_, nullptr, folderText.c_str()));
        lilv_world_load_bundle(self->world_, bundle);
    }
    const LilvPlugins* all = lilv_world_get_all_plugins(self->world_);
    LILV_FOREACH(plugins, i, all)
    {
        const LilvPlugin* candidate = lilv_plugins_get(all, i);
        if (uri.empty() || uri == text(lilv_plugin_get_uri(candidate))) {
            self->plugin_ = candidate;
            break;
        }
    }
    if (!self->plugin_) {
        error = "cannot load " + bundlePath + ": " +
                (uri.empty() ? std::string("the bundle describes no plug-in") : "the bundle has no plug-in " + uri);
        return nullptr;
    }
    if (!lilv_plugin_verify(self->plugin_)) {
        error = "cannot load " + bundlePath + ": the data of " + self->uri() + " is incomplete (lilv refuses it)";
        return nullptr;
    }
    for (const std::string& feature : self->requiredFeatures())
        if (!Lv2HostFeatures::offers(feature.c_str())) {
            error = "cannot load " + bundlePath + ": the plug-in requires the feature " + feature +
                    ", which this host does not offer";
            return nullptr;
        }
    self->describePorts();
    if (!self->instantiate(48000.0, kDefaultMaxBlock, error)) {
        error = "cannot load " + bundlePath + ": " + error;
        return nullptr;
    }
    return self;
}

Lv2Plugin::~Lv2Plugin()
{
    if (instance_) {
        deactivate();
        lilv_instance_free(instance_);
    }
    if (world_)
        lilv_world_free(world_);
}

void Lv2Plugin::describePorts()
{
    Node audio(world_, LV2_CORE__AudioPort), control(world_, LV2_CORE__ControlPort);
    Node input(world_, LV2_CORE__InputPort), output(world_, LV2_CORE__OutputPort);
    Node toggled(world_, LV2_CORE__toggled), integer(world_, LV2_CORE__integer);
    Node enumeration(world_, LV2_CORE__enumeration), logarithmic(world_, LV2_PORT_PROPS__logarithmic);
    Node notOnGui(world_, LV2_PORT_PROPS__notOnGUI), optional(world_, LV2_CORE__connectionOptional);
    Node unit(world_, LV2_UNITS__unit);
    const uint32_t count = lilv_plugin_get_num_ports(plugin_);
    ports_.assign(count, Lv2Port{});
    for (uint32_t i = 0; i < count; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
        Lv2Port& p = ports_[i];
        p.index = i;
        const bool isInput = lilv_port_is_a(plugin_, port, input);
        const bool isOutput = lilv_port_is_a(plugin_, port, output);
        if (lilv_port_is_a(plugin_, port, audio) && (isInput || isOutput))
            p.kind = isInput ? Lv2Port::Kind::AudioInput : Lv2Port::Kind::AudioOutput;
        else if (lilv_port_is_a(plugin_, port, control) && (isInput || isOutput))
            p.kind = isInput ? Lv2Port::Kind::ControlInput : Lv2Port::Kind::ControlOutput;
        p.symbol = text(lilv_port_get_symbol(plugin_, port));
        {
            Node name(lilv_port_get_name(plugin_, port));
            p.name = name.get() ? text(name) : p.symbol;
        }
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range(plugin_, port, &def, &min, &max);
        p.min = min ? lilv_node_as_float(min) : 0.0f;
        p.max = max ? lilv_node_as_float(max) : 1.0f;
        p.defaultValue = def ? lilv_node_as_float(def) : p.min;
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
        p.toggled = lilv_port_has_property(plugin_, port, toggled);
        p.integer = lilv_port_has_property(plugin_, port, integer);
        p.enumeration = lilv_port_has_property(plugin_, port, enumeration);
        p.logarithmic = lilv_port_has_property(plugin_, port, logarithmic);
        p.notOnGui = lilv_port_has_property(plugin_, port, notOnGui);
        p.optional = lilv_port_has_property(plugin_, port, optional);
        if (LilvNodes* units = lilv_port_get_value(plugin_, port, unit)) {
            if (lilv_nodes_size(units) > 0)
                p.unitSymbol = unitSymbol(text(lilv_nodes_get_first(units)));
            lilv_nodes_free(units);
        }
        if (LilvScalePoints* points = lilv_port_get_scale_points(plugin_, port)) {
            LILV_FOREACH(scale_points, j, points)
            {
                const LilvScalePoint* point = lilv_scale_points_get(points, j);
                p.scalePoints.push_back(
                    {lilv_node_as_float(lilv_scale_point_get_value(point)), text(lilv_scale_point_get_label(point))});
            }
            lilv_scale_points_free(points);
            std::stable_sort(p.scalePoints.begin(), p.scalePoints.end(),
                             [](const auto& a, const auto& b) { return a.value < b.value; });
        }
    }
    values_.assign(count, 0.0f);
    stateValue_.assign(count, 0.0f);
    shared_ = std::make_unique<std::atomic<float>[]>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const bool controlIn = ports_[i].kind == Lv2Port::Kind::ControlInput;
        values_[i] = controlIn ? ports_[i].defaultValue : 0.0f;
        shared_[i].store(values_[i], std::memory_order_relaxed);
    }
}

std::string Lv2Plugin::uri() const { return text(lilv_plugin_get_uri(plugin_)); }

std::string Lv2Plugin::name() const
{
    Node name(lilv_plugin_get_name(plugin_));
    return text(name);
}

std::string Lv2Plugin::authorName() const
{
    Node author(lilv_plugin_get_author_name(plugin_));
    return text(author);
}

std::string Lv2Plugin::bundlePath() const { return pathOf(lilv_plugin_get_bundle_uri(plugin_)); }
std::string Lv2Plugin::binaryPath() const { return pathOf(lilv_plugin_get_library_uri(plugin_)); }

std::vector<std::string> Lv2Plugin::uriValues(const char* predicate) const
{
    Node what(world_, predicate);
    LilvNodes* values = lilv_plugin_get_value(plugin_, what);
    std::vector<std::string> out = uriList(values);
    lilv_nodes_free(values);
    return out;
}

std::vector<std::string> Lv2Plugin::classes() const { return uriValues(kRdfType); }

std::string Lv2Plugin::release() const
{
    Node release(world_, kDoapRelease), revision(world_, kDoapRevision);
    std::string out;
    if (LilvNodes* releases = lilv_plugin_get_value(plugin_, release)) {
        LILV_FOREACH(nodes, i, releases)
        {
            Node value(lilv_world_get(world_, lilv_nodes_get(releases, i), revision, nullptr));
            if (value.get() && out.empty())
                out = text(value);
        }
        lilv_nodes_free(releases);
    }
    return out;
}

std::string Lv2Plugin::lv2Version() const
{
    const std::vector<std::string> minor = uriValues(LV2_CORE__minorVersion);
    const std::vector<std::string> micro = uriValues(LV2_CORE__microVersion);
    if (minor.empty() && micro.empty())
        return {};
    return (minor.empty() ? "0" : minor[0]) + "." + (micro.empty() ? "0" : micro[0]);
}

std::vector<std::string> Lv2Plugin::requiredFeatures() const
{
    LilvNodes* nodes = lilv_plugin_get_required_features(plugin_);
    std::vector<std::string> out = uriList(nodes);
    lilv_nodes_free(nodes);
    return out;
}

std::vector<std::string> Lv2Plugin::optionalFeatures() const
{
    LilvNodes* nodes = lilv_plugin_get_optional_features(plugin_);
    std::vector<std::string> out = uriList(nodes);
    lilv_nodes_free(nodes);
    return out;
}

std::vector<std::string> Lv2Plugin::extensionData() const
{
    LilvNodes* nodes = lilv_plugin_get_extension_data(plugin_);
    std::vector<std::string> out = uriList(nodes);
    lilv_nodes_free(nodes);
    return out;
}

bool Lv2Plugin::hasExtensionData(const char* uri) const
{
    Node what(world_, uri);
    return lilv_plugin_has_extension_data(plugin_, what);
}

std::vector<const Lv2Port*> Lv2Plugin::controlInputs() const
{
    std::vector<const Lv2Port*> out;
    for (const Lv2Port& p : ports_)
        if (p.kind == Lv2Port::Kind::ControlInput)
            out.push_back(&p);
    return out;
}

std::vector<Lv2UiInfo> Lv2Plugin::uis() const
{
    std::vector<Lv2UiInfo> out;
    LilvUIs* uis = lilv_plugin_get_uis(plugin_);
    LILV_FOREACH(uis, i, uis)
    {
        const LilvUI* ui = lilv_uis_get(uis, i);
        Lv2UiInfo info;
        info.uri = text(lilv_ui_get_uri(ui));
        const LilvNodes* types = lilv_ui_get_classes(ui);
        if (types && lilv_nodes_size(types) > 0)
            info.type = text(lilv_nodes_get_first(types));
        info.binaryPath = pathOf(lilv_ui_get_binary_uri(ui));
        info.bundlePath = pathOf(lilv_ui_get_bundle_uri(ui));
        out.push_back(std::move(info));
    }
    lilv_uis_free(uis);
    return out;
}

std::vector<std::pair<std::string, std::string>> Lv2Plugin::presets() const
{
    std::vector<std::pair<std::string, std::string>> out;
    Node preset(world_, LV2_PRESETS__Preset), label(world_, kRdfsLabel);
    LilvNodes* related = lilv_plugin_get_related(plugin_, preset);
    LILV_FOREACH(nodes, i, related)
    {
        const LilvNode* node = lilv_nodes_get(related, i);
        lilv_world_load_resource(world_, node);
        Node name(lilv_world_get(world_, node, label, nullptr));
        out.emplace_back(text(node), text(name));
    }
    lilv_nodes_free(related);
    return out;
}

bool Lv2Plugin::instantiate(double sampleRate, uint32_t maxBlock, std::string& error)
{
    std::optional<std::string> carried;
    if (instance_) {
        carried = saveState();
        deactivate();
        lilv_instance_free(instance_);
        instance_ = nullptr;
    }
    sampleRate_ = sampleRate;
    maxBlock_ = std::max<uint32_t>(maxBlock, 1);
    features_->announce(sampleRate, maxBlock_);
    instance_ = lilv_plugin_instantiate(plugin_, sampleRate, features_->list());
    if (!instance_) {
        error =
            "the plug-in " + uri() + " did not instantiate (its binary " + binaryPath() + " failed to load or refused)";
        return false;
    }
    silence_.assign(maxBlock_, 0.0f);
    spare_.assign(maxBlock_, 0.0f);
    connectControls();
    if (carried && !loadState(*carried)) {
        error = "the plug-in refused its own state in the new instance";
        return false;
    }
    return true;
}

void Lv2Plugin::connectControls()
{
    for (const Lv2Port& p : ports_) {
        const bool control = p.kind == Lv2Port::Kind::ControlInput || p.kind == Lv2Port::Kind::ControlOutput;
        // Audio ports are connected by every run; other kinds this host has no buffers for.
        lilv_instance_connect_port(instance_, p.index, control ? &values_[p.index] : nullptr);
    }
}

bool Lv2Plugin::activate(double sampleRate, uint32_t maxBlock)
{
    std::string error;
    if (!instance_ || sampleRate != sampleRate_ || std::max<uint32_t>(maxBlock, 1) != maxBlock_) {
        if (!instantiate(sampleRate, maxBlock, error))
            return false;
    }
    if (!active_) {
        lilv_instance_activate(instance_);
        active_ = true;
    }
    return true;
}

void Lv2Plugin::deactivate()
{
    if (active_ && instance_)
        lilv_instance_deactivate(instance_);
    active_ = false;
}

void Lv2Plugin::run(float* const* in, uint32_t inChannels, float* const* out, uint32_t outChannels, uint32_t frames)
{
    if (silence_.size() < frames) {
        // Only a caller running past the block it announced gets here.
        silence_.assign(frames, 0.0f);
        spare_.assign(frames, 0.0f);
    }
    uint32_t input = 0, output = 0;
    for (const Lv2Port& p : ports_) {
        if (p.kind == Lv2Port::Kind::AudioInput) {
            lilv_instance_connect_port(instance_, p.index, input < inChannels ? in[input] : silence_.data());
            ++input;
        } else if (p.kind == Lv2Port::Kind::AudioOutput) {
            lilv_instance_connect_port(instance_, p.index, output < outChannels ? out[output] : spare_.data());
            ++output;
        }
    }
    runConnected(frames);
}

void Lv2Plugin::connectPort(uint32_t index, void* data) { lilv_instance_connect_port(instance_, index, data); }

void Lv2Plugin::runConnected(uint32_t frames)
{
    for (const Lv2Port& p : ports_)
        if (p.kind == Lv2Port::Kind::ControlInput)
            values_[p.index] = shared_[p.index].load(std::memory_order_relaxed);
    lilv_instance_run(instance_, frames);
    for (const Lv2Port& p : ports_)
        if (p.kind == Lv2Port::Kind::ControlOutput)
            shared_[p.index].store(values_[p.index], std::memory_order_relaxed);
}

float Lv2Plugin::control(uint32_t index) const
{
    if (index >= ports_.size() ||
        (ports_[index].kind != Lv2Port::Kind::ControlInput && ports_[index].kind != Lv2Port::Kind::ControlOutput))
        return std::nanf("");
    return shared_[index].load(std::memory_order_relaxed);
}

void Lv2Plugin::setControl(uint32_t index, float value)
{
    if (index < ports_.size() && ports_[index].kind == Lv2Port::Kind::ControlInput)
        shared_[index].store(value, std::memory_order_relaxed);
}

} // namespace vel::hosting
