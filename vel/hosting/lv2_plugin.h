#pragma once
#include <lilv/lilv.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vel/hosting/lv2_host_features.h"
#include "vel/hosting/lv2_path.h"
#include "vel/hosting/lv2_urid_map.h"

namespace vel::hosting {

// One port as the bundle's data describes it.
// [main-thread] every operation.
struct Lv2Port {
    enum class Kind { AudioInput, AudioOutput, ControlInput, ControlOutput, Other };
    uint32_t index = 0;
    Kind kind = Kind::Other;
    std::string symbol, name;
    float min = 0.0f, max = 1.0f, defaultValue = 0.0f; // the range's missing ends: 0, 1, min
    bool toggled = false, integer = false, enumeration = false, logarithmic = false;
    bool notOnGui = false, optional = false;
    std::string unitSymbol; // "dB", "Hz", "%" ... for the units LV2 defines; empty otherwise
    struct ScalePoint {
        float value;
        std::string label;
    };
    std::vector<ScalePoint> scalePoints; // in value order
};

// A plug-in's UI as the bundle describes it.
struct Lv2UiInfo {
    std::string uri;
    std::string type; // the UI class URI (ui:X11UI for an embeddable X11 editor)
    std::string binaryPath, bundlePath;
};

// A property the plug-in stored through its state interface, as the host keeps it.
struct Lv2StateProperty {
    std::string key, type; // URIs
    std::string value;     // the bytes as stored
};

// One LV2 plug-in found through lilv in its bundle and instantiated as an LV2 host does: with
// URID map and unmap, the block sizes announced through options (bounded block length), every
// port connected, the control ports to values of the host's own. Control values cross threads
// through atomics that run() copies into the port buffers, so a UI or main thread may set them
// while another thread runs the plug-in, as in a DAW.
class Lv2Plugin {
public:
    static constexpr uint32_t kDefaultMaxBlock = 512;

    // Loads the bundle into a world of its own (only that bundle: another copy of the plug-in
    // installed on the system never stands in for it), finds the plug-in by URI (the bundle's
    // only or first plug-in when uri is empty), checks its data and the features it requires,
    // and instantiates it at 48 kHz. Null with a one-line reason in error on any failure.
    static std::unique_ptr<Lv2Plugin> load(const std::string& bundlePath, std::string& error,
                                           const std::string& uri = {});
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    // What the bundle says.
    std::string uri() const;
    std::string name() const;
    std::string authorName() const;
    std::string bundlePath() const;
    std::string binaryPath() const;
    std::vector<std::string> classes() const; // rdf:type URIs
    // The release the bundle names (doap:release/doap:revision), or empty.
    std::string release() const;
    // lv2:minorVersion.microVersion, or empty when the bundle gives neither.
    std::string lv2Version() const;
    std::vector<std::string> requiredFeatures() const;
    std::vector<std::string> optionalFeatures() const;
    std::vector<std::string> extensionData() const;
    bool hasExtensionData(const char* uri) const;
    const std::vector<Lv2Port>& ports() const { return ports_; }
    // The control inputs in port order: the plug-in's parameters.
    std::vector<const Lv2Port*> controlInputs() const;
    std::vector<Lv2UiInfo> uis() const;
    // Factory presets the bundle lists (pset:Preset applying to the plug-in): URI and label.
    std::vector<std::pair<std::string, std::string>> presets() const;

    // [main-thread] A new instance at this rate announcing this longest block, with what the old
    // one held (its state and control values) carried over. False with a reason.
    bool instantiate(double sampleRate, uint32_t maxBlock, std::string& error);
    double sampleRate() const { return sampleRate_; }
    uint32_t maxBlock() const { return maxBlock_; }
    // [main-thread] activate at that rate and block (instantiating again when they differ).
    bool activate(double sampleRate, uint32_t maxBlock);
    void deactivate();
    bool active() const { return active_; }

    // [audio-thread] One run: the audio inputs connected to in (ports without a channel of
    // their own to silence), the outputs to out (the spare ones to a scratch buffer), the
    // control values set since the last run copied in, the control outputs published after.
    void run(float* const* in, uint32_t inChannels, float* const* out, uint32_t outChannels, uint32_t frames);
    // [audio-thread] For tests of hostile hosts: connect any port to anything (null too), then
    // run with the connections as they stand (the control values are still copied in).
    void connectPort(uint32_t index, void* data);
    void runConnected(uint32_t frames);
    // The host's buffer of a control port, as connected by instantiate.
    float* controlBuffer(uint32_t index) { return index < values_.size() ? &values_[index] : nullptr; }

    // [thread-safe] A control input's value as the host holds it (what the next run hands
    // over), or a control output's last reading. NaN for another port.
    float control(uint32_t index) const;
    // [thread-safe] Taken at the next run, as the host writes a port; any float, NaN too.
    void setControl(uint32_t index, float value);

    // [main-thread] State through lilv: the instance's state (its properties and the control
    // values) as the Turtle text a host keeps in its session, and back. None or false when
    // lilv or the plug-in refuses.
    std::optional<std::string> saveState();
    bool loadState(std::string_view turtle);
    // [main-thread] A state given as its parts, as a session or a preset file holds them: the
    // plug-in's properties (strings: atom:String only) and control values by port symbol,
    // restored through lilv as a saved state is. False for another kind of property.
    bool loadState(const std::vector<Lv2StateProperty>& properties,
                   const std::vector<std::pair<std::string, float>>& controls);
    // [main-thread] What the plug-in stores, asked through its state interface directly (no
    // lilv state between): none without the interface or when its save fails.
    std::optional<std::vector<Lv2StateProperty>> stateProperties();

    // For the UI host: the instance (its handle is what instance-access passes), the world and
    // the map.
    LilvInstance* instance() const { return instance_; }
    const LilvPlugin* lilvPlugin() const { return plugin_; }
    LilvWorld* world() const { return world_; }
    UridMap& urids() { return *urids_; }

private:
    Lv2Plugin() = default;
    void describePorts();
    void connectControls();
    std::vector<std::string> uriValues(const char* predicate) const;
    static const void* portValueForState(const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortFromState(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    LilvWorld* world_ = nullptr;
    const LilvPlugin* plugin_ = nullptr;
    LilvInstance* instance_ = nullptr;
    std::unique_ptr<UridMap> urids_;
    std::vector<Lv2Port> ports_;
    std::vector<float> values_;                    // the port buffers of the control ports
    std::unique_ptr<std::atomic<float>[]> shared_; // their values as other threads see them
    std::vector<float> stateValue_;                // what portValueForState hands out
    std::vector<float> silence_, spare_;           // audio ports with no channel of the host's
    double sampleRate_ = 48000.0;
    uint32_t maxBlock_ = kDefaultMaxBlock;
    bool active_ = false;

    std::unique_ptr<Lv2HostFeatures> features_; // what every instance gets
};

} // namespace vel::hosting
