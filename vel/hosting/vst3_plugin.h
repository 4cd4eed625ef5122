#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vel/hosting/vst3_host_objects.h"
#include "vel/platform/dynamic_library.h"
#include "vel/vst3/vst3.h"

namespace vel::hosting {

// [main-thread] everything below, unless tagged otherwise.
// The binary a VST3 host loads for a path: inside a bundle folder Contents/x86_64-linux/NAME.so
// or Contents/x86_64-win/NAME.vst3; any other path is taken as the binary itself.
std::string vst3BinaryPath(const std::string& path);

// True for a path that names a VST3 bundle or binary (ends in ".vst3").
bool isVst3Path(const std::string& path);

// A VST3 module loaded as a host loads it: the library, its entry call and its factory.
class Vst3Module {
public:
    static std::shared_ptr<Vst3Module> load(const std::string& path, std::string& error);
    ~Vst3Module();
    vst3::IPluginFactory* factory() const { return factory_; }
    // The newest factory interface the module offers, or null.
    vst3::IPluginFactory2* factory2() const { return factory2_; }
    vst3::IPluginFactory3* factory3() const { return factory3_; }
    // The symbols the module exports, looked up by the names VST3 hosts use.
    bool hasSymbol(const char* name) const { return library_->symbol(name) != nullptr; }

private:
    Vst3Module() = default;
    std::unique_ptr<platform::DynamicLibrary> library_;
    vst3::IPluginFactory* factory_ = nullptr;
    vst3::IPluginFactory2* factory2_ = nullptr;
    vst3::IPluginFactory3* factory3_ = nullptr;
    bool entered_ = false;
};

// One instance of the module's first audio effect class, initialised with a host application
// and with its processor and controller found (the same object, or a controller of its own
// class connected to the component's state).
class Vst3Plugin {
public:
    // `context` is the host object given to initialize, our own application when null.
    static std::unique_ptr<Vst3Plugin> create(std::shared_ptr<Vst3Module> module, std::string& error,
                                              vst3::FUnknown* context = nullptr);
    static std::unique_ptr<Vst3Plugin> load(const std::string& path, std::string& error);
    ~Vst3Plugin();

    vst3::IComponent* component() const { return component_; }
    vst3::IAudioProcessor* processor() const { return processor_; }
    vst3::IEditController* controller() const { return controller_; }
    const std::shared_ptr<Vst3Module>& module() const { return module_; }
    const vst3::PClassInfo2& classInfo() const { return classInfo_; }

    // Stereo in and out, set up and activated; false when the plug-in refuses. Processing is
    // switched on by the first process call.
    bool activate(double sampleRate, int32_t maxFrames);
    void deactivate();

    // [audio-thread & active] One 32-bit process call over the main buses; the result of
    // process().
    vst3::tresult process(float* const* in, int32_t inChannels, float* const* out, int32_t outChannels, int32_t frames,
                          vst3::IParameterChanges* changes = nullptr, vst3::ProcessContext* context = nullptr);

    std::vector<vst3::ParameterInfo> paramInfos() const;
    std::string valueText(vst3::ParamID id, double normalized) const;
    std::optional<double> textToNormalized(vst3::ParamID id, const std::string& text) const;

    std::optional<std::string> saveState() const; // the component's state stream
    bool loadState(const std::string& bytes) const;

private:
    Vst3Plugin() = default;
    std::shared_ptr<Vst3Module> module_;
    HostApplication hostApp_;
    vst3::PClassInfo2 classInfo_{};
    vst3::IComponent* component_ = nullptr;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    bool separateController_ = false;
    bool active_ = false;
    bool processing_ = false;
};

} // namespace vel::hosting
