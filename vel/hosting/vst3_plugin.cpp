#include "vel/hosting/vst3_plugin.h"

#include <cstring>
#include <filesystem>

#include "vel/vst3/text16.h"

namespace vel::hosting {
using namespace vel::vst3;

namespace {

#ifdef _WIN32
constexpr const char* kArchFolder = "x86_64-win";
constexpr const char* kBinarySuffix = ".vst3";
#define VEL_VST3_CALL __stdcall
#else
constexpr const char* kArchFolder = "x86_64-linux";
constexpr const char* kBinarySuffix = ".so";
#define VEL_VST3_CALL
#endif

using GetFactoryFn = IPluginFactory*(VEL_VST3_CALL*)();
using EnterFn = bool (*)(void*);
using InitFn = bool (*)();
using ExitFn = bool (*)();

template <typename T> T* query(FUnknown* object)
{
    void* out = nullptr;
    if (!object || object->queryInterface(T::iid.bytes, &out) != kResultOk)
        return nullptr;
    return static_cast<T*>(out);
}

} // namespace

bool isVst3Path(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\'))
        p.pop_back();
    return p.size() > 5 && p.compare(p.size() - 5, 5, ".vst3") == 0;
}

std::string vst3BinaryPath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path bundle(path);
    if (!fs::is_directory(bundle, ec))
        return path;
    const fs::path binary = bundle / "Contents" / kArchFolder / (bundle.stem().string() + kBinarySuffix);
    return binary.string();
}

std::shared_ptr<Vst3Module> Vst3Module::load(const std::string& path, std::string& error)
{
    std::shared_ptr<Vst3Module> module(new Vst3Module);
    const std::string binary = vst3BinaryPath(path);
    module->library_ = platform::DynamicLibrary::open(binary, error);
    if (!module->library_)
        return nullptr;
#ifdef _WIN32
    if (auto init = reinterpret_cast<InitFn>(module->library_->symbol("InitDll"))) {
        if (!init()) {
            error = binary + ": InitDll failed";
            return nullptr;
        }
        module->entered_ = true;
    }
#else
    if (auto enter = reinterpret_cast<EnterFn>(module->library_->symbol("ModuleEntry"))) {
        if (!enter(nullptr)) {
            error = binary + ": ModuleEntry failed";
            return nullptr;
        }
        module->entered_ = true;
    }
#endif
    auto getFactory = reinterpret_cast<GetFactoryFn>(module->library_->symbol("GetPluginFactory"));
    if (!getFactory) {
        error = binary + " exports no GetPluginFactory";
        return nullptr;
    }
    module->factory_ = getFactory();
    if (!module->factory_) {
        error = binary + ": GetPluginFactory returned no factory";
        return nullptr;
    }
    module->factory2_ = query<IPluginFactory2>(module->factory_);
    module->factory3_ = query<IPluginFactory3>(module->factory_);
    return module;
}

Vst3Module::~Vst3Module()
{
    if (factory3_)
        factory3_->release();
    if (factory2_)
        factory2_->release();
    if (factory_)
        factory_->release();
    if (library_ && entered_) {
#ifdef _WIN32
        if (auto exit = reinterpret_cast<ExitFn>(library_->symbol("ExitDll")))
            exit();
#else
        if (auto exit = reinterpret_cast<ExitFn>(library_->symbol("ModuleExit")))
            exit();
#endif
    }
}

std::unique_ptr<Vst3Plugin> Vst3Plugin::load(const std::string& path, std::string& error)
{
    std::shared_ptr<Vst3Module> module = Vst3Module::load(path, error);
    return module ? create(std::move(module), error) : nullptr;
}

std::unique_ptr<Vst3Plugin> Vst3Plugin::create(std::shared_ptr<Vst3Module> module, std::string& error,
                                               FUnknown* context)
{
    std::unique_ptr<Vst3Plugin> plugin(new Vst3Plugin);
    plugin->module_ = module;
    IPluginFactory* factory = module->factory();
    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count && !plugin->component_; ++i) {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) != kResultOk || std::strcmp(info.category, kVstAudioEffectClass) != 0)
            continue;
        if (module->factory2())
            module->factory2()->getClassInfo2(i, &plugin->classInfo_);
        else {
            std::memcpy(plugin->classInfo_.cid, info.cid, 16);
            std::memcpy(plugin->classInfo_.name, info.name, sizeof info.name);
        }
        void* object = nullptr;
        if (factory->createInstance(info.cid, IComponent::iid.bytes, &object) != kResultOk || !object)
            continue;
        plugin->component_ = static_cast<IComponent*>(object);
    }
    if (!plugin->component_) {
        error = "the module offers no audio effect class that can be created";
        return nullptr;
    }
    if (plugin->component_->initialize(context ? context : &plugin->hostApp_) != kResultOk) {
        plugin->component_->release();
        plugin->component_ = nullptr;
        error = "the component refused initialize";
        return nullptr;
    }
    plugin->processor_ = query<IAudioProcessor>(plugin->component_);
    plugin->controller_ = query<IEditController>(plugin->component_);
    if (!plugin->controller_) {
        TUID cid{};
        void* object = nullptr;
        if (plugin->component_->getControllerClassId(cid) == kResultOk &&
            factory->createInstance(cid, IEditController::iid.bytes, &object) == kResultOk && object) {
            plugin->controller_ = static_cast<IEditController*>(object);
            plugin->separateController_ = true;
            plugin->controller_->initialize(&plugin->hostApp_);
        }
    }
    if (!plugin->processor_ || !plugin->controller_) {
        error = "the component has no audio processor or no edit controller";
        return nullptr;
    }
    return plugin;
}

Vst3Plugin::~Vst3Plugin()
{
    deactivate();
    if (controller_) {
        if (separateController_)
            controller_->terminate();
        controller_->release();
    }
    if (processor_)
        processor_->release();
    if (component_) {
        component_->terminate();
        component_->release();
    }
}

bool Vst3Plugin::activate(double sampleRate, int32_t maxFrames)
{
    SpeakerArrangement stereo[1] = {SpeakerArr::kStereo};
    SpeakerArrangement stereoOut[1] = {SpeakerArr::kStereo};
    const int32 ins = component_->getBusCount(kAudio, kInput);
    processor_->setBusArrangements(stereo, ins > 0 ? 1 : 0, stereoOut, 1);
    ProcessSetup setup{kRealtime, kSample32, maxFrames, sampleRate};
    if (processor_->setupProcessing(setup) != kResultOk)
        return false;
    if (component_->setActive(true) != kResultOk)
        return false;
    active_ = true;
    return true;
}

void Vst3Plugin::deactivate()
{
    if (processing_)
        processor_->setProcessing(false);
    processing_ = false;
    if (active_)
        component_->setActive(false);
    active_ = false;
}

tresult Vst3Plugin::process(float* const* in, int32_t inChannels, float* const* out, int32_t outChannels,
                            int32_t frames, IParameterChanges* changes, ProcessContext* context)
{
    // As hosts do: processing starts with the first block, not at activation, so that settings
    // made in between reach the plug-in at once.
    if (active_ && !processing_)
        processing_ = processor_->setProcessing(true) == kResultOk;
    AudioBusBuffers input{};
    input.numChannels = inChannels;
    input.channelBuffers32 = const_cast<float**>(in);
    AudioBusBuffers output{};
    output.numChannels = outChannels;
    output.channelBuffers32 = const_cast<float**>(out);
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = in ? 1 : 0;
    data.numOutputs = out ? 1 : 0;
    data.inputs = in ? &input : nullptr;
    data.outputs = out ? &output : nullptr;
    data.inputParameterChanges = changes;
    data.processContext = context;
    return processor_->process(data);
}

std::vector<ParameterInfo> Vst3Plugin::paramInfos() const
{
    std::vector<ParameterInfo> infos;
    const int32 count = controller_->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller_->getParameterInfo(i, info) == kResultOk)
            infos.push_back(info);
    }
    return infos;
}

std::string Vst3Plugin::valueText(ParamID id, double normalized) const
{
    String128 text{};
    if (controller_->getParamStringByValue(id, normalized, text) != kResultOk)
        return {};
    return toUtf8(text, 128);
}

std::optional<double> Vst3Plugin::textToNormalized(ParamID id, const std::string& text) const
{
    String128 wide{};
    toUtf16(text.c_str(), wide, 128);
    ParamValue value = 0.0;
    if (controller_->getParamValueByString(id, wide, value) != kResultOk)
        return std::nullopt;
    return value;
}

std::optional<std::string> Vst3Plugin::saveState() const
{
    MemoryStream stream;
    if (component_->getState(&stream) != kResultOk)
        return std::nullopt;
    return stream.bytes();
}

bool Vst3Plugin::loadState(const std::string& bytes) const
{
    MemoryStream stream(bytes);
    if (component_->setState(&stream) != kResultOk)
        return false;
    stream.rewind();
    controller_->setComponentState(&stream);
    return true;
}

} // namespace vel::hosting
