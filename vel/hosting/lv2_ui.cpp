#include "vel/hosting/lv2_ui.h"

#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>

namespace vel::hosting {
namespace {

// What this host gives a UI; a UI that requires anything else is refused.
constexpr const char* kOffered[] = {LV2_UI__parent, LV2_INSTANCE_ACCESS_URI, LV2_UI__resize,      LV2_UI__touch,
                                    LV2_UI__portMap, LV2_URID__map,          LV2_URID__unmap,     LV2_UI__idleInterface};

std::vector<std::string> objectsOf(LilvWorld* world, const std::string& subject, const char* predicate)
{
    std::vector<std::string> out;
    LilvNode* s = lilv_new_uri(world, subject.c_str());
    LilvNode* p = lilv_new_uri(world, predicate);
    LilvNodes* found = lilv_world_find_nodes(world, s, p, nullptr);
    LILV_FOREACH (nodes, i, found)
        out.push_back(lilv_node_as_string(lilv_nodes_get(found, i)));
    lilv_nodes_free(found);
    lilv_node_free(p);
    lilv_node_free(s);
    return out;
}

// The output ports the UI asks to hear of (ui:portNotification, by ui:portIndex or lv2:symbol).
std::vector<uint32_t> notificationPorts(Lv2Plugin& plugin, const std::string& ui)
{
    std::vector<uint32_t> out;
    LilvWorld* world = plugin.world();
    LilvNode* s = lilv_new_uri(world, ui.c_str());
    LilvNode* notification = lilv_new_uri(world, LV2_UI__portNotification);
    LilvNode* index = lilv_new_uri(world, LV2_UI__portIndex);
    LilvNode* symbol = lilv_new_uri(world, LV2_CORE__symbol);
    LilvNodes* found = lilv_world_find_nodes(world, s, notification, nullptr);
    LILV_FOREACH (nodes, i, found) {
        const LilvNode* n = lilv_nodes_get(found, i);
        if (LilvNode* at = lilv_world_get(world, n, index, nullptr)) {
            if (lilv_node_is_int(at) && lilv_node_as_int(at) >= 0)
                out.push_back(static_cast<uint32_t>(lilv_node_as_int(at)));
            lilv_node_free(at);
        } else if (LilvNode* name = lilv_world_get(world, n, symbol, nullptr)) {
            for (const Lv2Port& p : plugin.ports())
                if (p.symbol == lilv_node_as_string(name))
                    out.push_back(p.index);
            lilv_node_free(name);
        }
    }
    lilv_nodes_free(found);
    lilv_node_free(symbol);
    lilv_node_free(index);
    lilv_node_free(notification);
    lilv_node_free(s);
    return out;
}

} // namespace

std::unique_ptr<Lv2Ui> Lv2Ui::open(Lv2Plugin& plugin, uintptr_t parent, std::string& error)
{
    const Lv2UiInfo* chosen = nullptr;
    const std::vector<Lv2UiInfo> uis = plugin.uis();
    for (const Lv2UiInfo& ui : uis)
        if (ui.type == LV2_UI__X11UI) {
            chosen = &ui;
            break;
        }
    if (!chosen) {
        error = "the plug-in has no X11 UI (ui:X11UI) to embed";
        return nullptr;
    }
    for (const std::string& feature : objectsOf(plugin.world(), chosen->uri, LV2_CORE__requiredFeature)) {
        bool offered = false;
        for (const char* ours : kOffered)
            offered = offered || feature == ours;
        if (!offered) {
            error = "the plug-in's UI requires the feature " + feature + ", which this host does not offer";
            return nullptr;
        }
    }
    std::unique_ptr<Lv2Ui> self(new Lv2Ui(plugin));
    self->uri_ = chosen->uri;
    self->library_ = platform::DynamicLibrary::open(chosen->binaryPath, error);
    if (!self->library_)
        return nullptr;
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(self->library_->symbol("lv2ui_descriptor"));
    if (!entry) {
        error = "the UI's binary " + chosen->binaryPath + " exports no lv2ui_descriptor";
        return nullptr;
    }
    for (uint32_t i = 0; const LV2UI_Descriptor* d = entry(i); ++i)
        if (d->URI && chosen->uri == d->URI) {
            self->descriptor_ = d;
            break;
        }
    if (!self->descriptor_ || !self->descriptor_->instantiate || !self->descriptor_->cleanup) {
        error = "the UI's binary has no descriptor for " + chosen->uri;
        return nullptr;
    }

    const size_t ports = plugin.ports().size();
    self->seen_.assign(ports, std::nanf(""));
    self->notified_.assign(ports, false);
    for (const Lv2Port& p : plugin.ports())
        self->notified_[p.index] = p.kind == Lv2Port::Kind::ControlInput;
    for (uint32_t index : notificationPorts(plugin, chosen->uri))
        if (index < ports && plugin.ports()[index].kind == Lv2Port::Kind::ControlOutput)
            self->notified_[index] = true;

    Lv2Ui* raw = self.get();
    self->resize_ = {raw, resizeFromUi};
    self->touch_ = {raw, touchFromUi};
    self->portMap_ = {raw, portIndexOf};
    self->features_ = {
        {LV2_UI__parent, reinterpret_cast<void*>(parent)},
        {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(plugin.instance())},
        {LV2_UI__resize, &self->resize_},
        {LV2_UI__touch, &self->touch_},
        {LV2_UI__portMap, &self->portMap_},
        {LV2_URID__map, plugin.urids().mapFeatureData()},
        {LV2_URID__unmap, plugin.urids().unmapFeatureData()},
        {LV2_UI__idleInterface, nullptr},
    };
    for (const LV2_Feature& f : self->features_)
        self->featureList_.push_back(&f);
    self->featureList_.push_back(nullptr);

    std::string bundle = chosen->bundlePath;
    if (bundle.empty() || bundle.back() != '/')
        bundle += '/';
    const std::string pluginUri = plugin.uri();
    self->handle_ = self->descriptor_->instantiate(self->descriptor_, pluginUri.c_str(), bundle.c_str(), writeFromUi,
                                                   raw, &self->widget_, self->featureList_.data());
    if (!self->handle_) {
        error = "the plug-in's UI " + chosen->uri + " did not instantiate";
        return nullptr;
    }
    if (self->descriptor_->extension_data)
        self->idleInterface_ =
            static_cast<const LV2UI_Idle_Interface*>(self->descriptor_->extension_data(LV2_UI__idleInterface));
    // A host shows a new UI the values it holds before the first idle.
    self->sendPortEvents();
    return self;
}

Lv2Ui::~Lv2Ui()
{
    if (handle_)
        descriptor_->cleanup(handle_);
}

bool Lv2Ui::idle()
{
    sendPortEvents();
    return !(idleInterface_ && idleInterface_->idle && idleInterface_->idle(handle_) != 0);
}

void Lv2Ui::sendPortEvents()
{
    if (!descriptor_->port_event)
        return;
    for (uint32_t index = 0; index < seen_.size(); ++index) {
        if (!notified_[index])
            continue;
        const float value = plugin_.control(index);
        if (value == seen_[index] || (std::isnan(value) && std::isnan(seen_[index])))
            continue;
        seen_[index] = value;
        descriptor_->port_event(handle_, index, sizeof(float), 0, &value);
    }
}

void Lv2Ui::writeFromUi(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                        const void* buffer)
{
    auto* self = static_cast<Lv2Ui*>(const_cast<void*>(controller));
    // Only the float protocol (0) of control ports: this host has no atom or event ports.
    if (protocol != 0 || size != sizeof(float) || !buffer || port >= self->seen_.size() ||
        self->plugin_.ports()[port].kind != Lv2Port::Kind::ControlInput)
        return;
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof value);
    self->plugin_.setControl(port, value);
    self->seen_[port] = value; // the UI wrote it, so it needs no port event back
    ++self->writes_;
}

int Lv2Ui::resizeFromUi(LV2UI_Feature_Handle handle, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    static_cast<Lv2Ui*>(handle)->resizes_.emplace_back(width, height);
    return 0;
}

void Lv2Ui::touchFromUi(LV2UI_Feature_Handle handle, uint32_t, bool grabbed)
{
    if (grabbed)
        ++static_cast<Lv2Ui*>(handle)->touches_;
}

uint32_t Lv2Ui::portIndexOf(LV2UI_Feature_Handle handle, const char* symbol)
{
    for (const Lv2Port& p : static_cast<Lv2Ui*>(handle)->plugin_.ports())
        if (symbol && p.symbol == symbol)
            return p.index;
    return LV2UI_INVALID_PORT_INDEX;
}

} // namespace vel::hosting
