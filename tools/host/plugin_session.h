#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vel/clap/clap.h"

namespace vel::hosting {
class HostedPlugin;
class Lv2Plugin;
class Vst3Plugin;
} // namespace vel::hosting

namespace vel::host {

// A loaded plug-in as vel-host's commands drive it, whichever format it came in: CLAP through
// clap_entry, VST3 through GetPluginFactory, or LV2 through lilv. Parameters are described in
// CLAP's terms (ids, plain values in the parameter's own range), which a VST3 plug-in's
// normalised values and an LV2 plug-in's control ports map to.
class PluginSession {
public:
    virtual ~PluginSession() = default;

    virtual bool activate(double sampleRate, uint32_t maxFrames) = 0;
    virtual void deactivate() = 0;
    // One block over the main ports; false when the plug-in reports an error.
    virtual bool process(float* const* in, float* const* out, uint32_t channels, uint32_t frames) = 0;

    virtual std::vector<clap_param_info> paramInfos() const = 0;
    virtual std::optional<double> value(clap_id id) const = 0;
    virtual std::string valueText(clap_id id, double value) const = 0;
    virtual std::optional<double> textToValue(clap_id id, const std::string& text) const = 0;
    // [main-thread] Before processing starts, as a host applies a setting. False without parameters.
    virtual bool setValue(clap_id id, double value) = 0;

    virtual bool offersState() const = 0;
    virtual std::optional<std::string> saveState() const = 0;
    virtual bool loadState(std::string_view bytes) = 0;

    // The channels of the main input, or none when the plug-in does not say.
    virtual std::optional<uint32_t> mainInputChannels() const = 0;
    virtual std::string infoReport() const = 0;
    // "clap.state", "the VST3 component state" or "LV2 state", for messages.
    virtual const char* stateName() const = 0;
    // What textToValue reads, for a message, when it is the host's reading rather than the
    // plug-in's own text parser; null when the plug-in reads its texts itself.
    virtual const char* hostValueTexts() const { return nullptr; }

    std::optional<clap_param_info> findParam(std::string_view nameOrId) const;

    // The CLAP plug-in behind the session, for what only CLAP offers (the windowless editor);
    // null for VST3.
    virtual hosting::HostedPlugin* clapPlugin() { return nullptr; }
    // The VST3 plug-in behind the session, for its editor view; null for the other formats.
    virtual hosting::Vst3Plugin* vst3Plugin() { return nullptr; }
    // The LV2 plug-in behind the session, for its UI; null for the other formats.
    virtual hosting::Lv2Plugin* lv2Plugin() { return nullptr; }
};

// [main-thread] A ".vst3" bundle or binary as VST3, a ".lv2" bundle as LV2, anything else as
// CLAP. None with a reason.
std::unique_ptr<PluginSession> openSession(const std::string& path, std::string& error);
std::unique_ptr<PluginSession> openClapSession(const std::string& path, std::string& error);
std::unique_ptr<PluginSession> openVst3Session(const std::string& path, std::string& error);
#ifdef VEL_HOST_LV2
std::unique_ptr<PluginSession> openLv2Session(const std::string& path, std::string& error);
#endif

} // namespace vel::host
