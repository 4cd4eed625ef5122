// Lv2Plugin's state: through lilv as a host keeps it, and the plug-in's properties asked for
// directly.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "vel/hosting/lv2_plugin.h"

namespace vel::hosting {
namespace {

// The subject of the state texts this host writes; lilv wants one and reads any back.
constexpr const char* kStateUri = "urn:vel:host:state";

// A Turtle string literal of any text: quotes, backslashes and line ends escaped.
std::string turtleString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

} // namespace

const void* Lv2Plugin::portValueForState(const char* symbol, void* user, uint32_t* size, uint32_t* type)
{
    auto* self = static_cast<Lv2Plugin*>(user);
    for (const Lv2Port& p : self->ports_)
        if (p.kind == Lv2Port::Kind::ControlInput && p.symbol == symbol) {
            self->stateValue_[p.index] = self->shared_[p.index].load(std::memory_order_relaxed);
            *size = sizeof(float);
            *type = self->urids_->map(LV2_ATOM__Float);
            return &self->stateValue_[p.index];
        }
    *size = 0;
    *type = 0;
    return nullptr;
}

void Lv2Plugin::setPortFromState(const char* symbol, void* user, const void* value, uint32_t size, uint32_t type)
{
    auto* self = static_cast<Lv2Plugin*>(user);
    UridMap& urids = *self->urids_;
    float number = 0.0f;
    if (type == urids.map(LV2_ATOM__Float) && size == sizeof(float))
        std::memcpy(&number, value, sizeof number);
    else if (type == urids.map(LV2_ATOM__Double) && size == sizeof(double)) {
        double wide = 0.0;
        std::memcpy(&wide, value, sizeof wide);
        number = static_cast<float>(wide);
    } else if (type == urids.map(LV2_ATOM__Int) && size == sizeof(int32_t)) {
        int32_t whole = 0;
        std::memcpy(&whole, value, sizeof whole);
        number = static_cast<float>(whole);
    } else
        return; // a value of a kind no control port takes
    for (const Lv2Port& p : self->ports_)
        if (p.kind == Lv2Port::Kind::ControlInput && p.symbol == symbol)
            self->setControl(p.index, number);
}

std::optional<std::string> Lv2Plugin::saveState()
{
    LilvState* state = lilv_state_new_from_instance(plugin_, instance_, urids_->mapFeatureData(), nullptr, nullptr,
                                                    nullptr, nullptr, portValueForState, this,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_->list());
    if (!state)
        return std::nullopt;
    char* turtle = lilv_state_to_string(world_, urids_->mapFeatureData(), urids_->unmapFeatureData(), state,
                                        kStateUri, nullptr);
    lilv_state_free(state);
    if (!turtle)
        return std::nullopt;
    std::string out = turtle;
    lilv_free(turtle);
    return out;
}

bool Lv2Plugin::loadState(std::string_view turtle)
{
    const std::string text(turtle);
    LilvState* state = lilv_state_new_from_string(world_, urids_->mapFeatureData(), text.c_str());
    if (!state)
        return false;
    // A state of another plug-in is refused, as a host refuses to apply it.
    const LilvNode* appliesTo = lilv_state_get_plugin_uri(state);
    if (!appliesTo || !lilv_node_equals(appliesTo, lilv_plugin_get_uri(plugin_))) {
        lilv_state_free(state);
        return false;
    }
    lilv_state_restore(state, instance_, setPortFromState, this, 0, features_->list());
    lilv_state_free(state);
    return true;
}

bool Lv2Plugin::loadState(const std::vector<Lv2StateProperty>& properties,
                          const std::vector<std::pair<std::string, float>>& controls)
{
    std::string turtle = "@prefix lv2: <" LV2_CORE_PREFIX "> .\n@prefix pset: <" LV2_PRESETS_PREFIX "> .\n"
                         "@prefix state: <" LV2_STATE_PREFIX "> .\n<";
    turtle += std::string(kStateUri) + "> a pset:Preset ;\n  lv2:appliesTo <" + uri() + ">";
    for (const auto& [symbol, value] : controls) {
        if (!std::isfinite(value))
            continue; // a host keeps no such value
        char number[64];
        std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
        turtle += " ;\n  lv2:port [ lv2:symbol " + turtleString(symbol) + " ; pset:value \"" + number +
                  "\"^^<http://www.w3.org/2001/XMLSchema#float> ]";
    }
    if (!properties.empty()) {
        turtle += " ;\n  state:state [";
        for (size_t i = 0; i < properties.size(); ++i) {
            if (properties[i].type != LV2_ATOM__String)
                return false;
            std::string_view value = properties[i].value;
            if (!value.empty() && value.back() == '\0')
                value.remove_suffix(1); // an atom:String's size counts its closing zero
            turtle += std::string(i ? " ;" : "") + "\n    <" + properties[i].key + "> " + turtleString(value);
        }
        turtle += "\n  ]";
    }
    turtle += " .\n";
    return loadState(turtle);
}

std::optional<std::vector<Lv2StateProperty>> Lv2Plugin::stateProperties()
{
    const auto* state =
        static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
    if (!state || !state->save)
        return std::nullopt;
    struct Collected {
        UridMap& urids;
        std::vector<Lv2StateProperty> properties;
    } collected{*urids_, {}};
    auto store = [](LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                    uint32_t) -> LV2_State_Status {
        auto& into = *static_cast<Collected*>(handle);
        const char* keyUri = into.urids.unmap(key);
        const char* typeUri = into.urids.unmap(type);
        if (!keyUri || !typeUri || (size > 0 && !value))
            return LV2_STATE_ERR_UNKNOWN;
        into.properties.push_back({keyUri, typeUri, std::string(static_cast<const char*>(value), size)});
        return LV2_STATE_SUCCESS;
    };
    if (state->save(lilv_instance_get_handle(instance_), store, &collected, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                    features_->list()) != LV2_STATE_SUCCESS)
        return std::nullopt;
    return collected.properties;
}

} // namespace vel::hosting
