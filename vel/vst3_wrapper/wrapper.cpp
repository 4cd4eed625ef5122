// The object's identity, life and buses: made by the factory, initialised over the module's
// own CLAP plug-in, activated, and its audio buses as the plug-in's ports.
#include "vel/vst3_wrapper/wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vel/clap/guard.h"
#include "vel/vst3/text16.h"
#include "vel/vst3_wrapper/plug_view.h"

namespace vel::vst3 {
namespace {

constexpr double kDefaultRate = 44100.0;
constexpr uint32_t kDefaultMaxFrames = 4096;

SpeakerArrangement arrangementFor(uint32_t channels)
{
    if (channels == 1)
        return SpeakerArr::kMono;
    if (channels == 2)
        return SpeakerArr::kStereo;
    return 0;
}

} // namespace

Wrapper::Wrapper(const clap_plugin_factory* factory, const clap_plugin_descriptor* descriptor, FUnknown* factoryContext)
    : factory_(factory), descriptor_(descriptor), factoryContext_(factoryContext)
{
    if (factoryContext_)
        factoryContext_->addRef();
    fillHostRecord();
    for (Timer& timer : timers_)
        timer.owner = this;
    serviceTimer_.owner = this;
    serviceTimer_.id = kServiceTimer;
    serviceTimer_.periodMs = kServicePeriodMs;
}

Wrapper::~Wrapper()
{
    terminate();
    if (factoryContext_)
        factoryContext_->release();
}

namespace {

// The run loop a host offers on its application object, with a reference, or null.
IRunLoop* runLoopOf(FUnknown* context)
{
    void* loop = nullptr;
    if (context && context->queryInterface(IRunLoop::iid.bytes, &loop) == kResultOk && loop)
        return static_cast<IRunLoop*>(loop);
    return nullptr;
}

} // namespace

tresult Wrapper::queryInterface(const TUID iid, void** obj)
{
    return guarded<tresult>(kNoInterface, [&]() -> tresult {
        if (!obj)
            return kInvalidArgument;
        *obj = nullptr;
        if (FUnknown::iid.equals(iid) || IPluginBase::iid.equals(iid) || IComponent::iid.equals(iid))
            *obj = static_cast<IComponent*>(this);
        else if (IAudioProcessor::iid.equals(iid))
            *obj = static_cast<IAudioProcessor*>(this);
        else if (IEditController::iid.equals(iid))
            *obj = static_cast<IEditController*>(this);
        else if (IEditController2::iid.equals(iid))
            *obj = static_cast<IEditController2*>(this);
        else if (IProcessContextRequirements::iid.equals(iid))
            *obj = static_cast<IProcessContextRequirements*>(this);
        else
            return kNoInterface;
        addRef();
        return kResultOk;
    });
}

uint32 Wrapper::addRef()
{
    return guarded<uint32>(0u, [&]() -> uint32 { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; });
}

uint32 Wrapper::release()
{
    return guarded<uint32>(0u, [&]() -> uint32 {
        const uint32 left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    });
}

// ---- IPluginBase ----------------------------------------------------------------------------

tresult Wrapper::initialize(FUnknown* context)
{
    return guarded<tresult>(kInternalError, [&] {
        if (plugin_)
            return kResultFalse;
        plugin_ = factory_->create_plugin(factory_, &host_.host, descriptor_->id);
        if (!plugin_)
            return kResultFalse;
        if (!plugin_->init(plugin_)) {
            plugin_->destroy(plugin_);
            plugin_ = nullptr;
            return kResultFalse;
        }
        auto ext = [&](const char* id) { return plugin_->get_extension(plugin_, id); };
        params_ = static_cast<const clap_plugin_params*>(ext(CLAP_EXT_PARAMS));
        state_ = static_cast<const clap_plugin_state*>(ext(CLAP_EXT_STATE));
        ports_ = static_cast<const clap_plugin_audio_ports*>(ext(CLAP_EXT_AUDIO_PORTS));
        latency_ = static_cast<const clap_plugin_latency*>(ext(CLAP_EXT_LATENCY));
        tail_ = static_cast<const clap_plugin_tail*>(ext(CLAP_EXT_TAIL));
        gui_ = static_cast<const clap_plugin_gui*>(ext(CLAP_EXT_GUI));
        timerSupport_ = static_cast<const clap_plugin_timer_support*>(ext(CLAP_EXT_TIMER_SUPPORT));
        adapter_.attach(plugin_, params_);
        readParams();
        readPorts();
        reportedLatency_ = latency_ ? latency_->get(plugin_) : 0;
        if (context) {
            context->addRef();
            hostContext_ = context;
        }
        // Some Linux hosts offer their run loop on the application object, or on the one they
        // gave the factory: the plug-in's main-thread work then runs with no editor open.
        contextLoop_ = runLoopOf(context);
        if (!contextLoop_)
            contextLoop_ = runLoopOf(factoryContext_);
        stopTimers();
        startTimers();
        return kResultOk;
    });
}

tresult Wrapper::terminate()
{
    return guarded<tresult>(kInternalError, [&] {
        if (!plugin_)
            return kResultOk; // twice, or never initialised
        if (view_)
            view_->closeFor(this);
        if (active_)
            deactivateClap();
        stopTimers();
        for (Timer& timer : timers_)
            timer.used = false;
        if (frameLoop_)
            frameLoop_->release();
        if (contextLoop_)
            contextLoop_->release();
        frameLoop_ = contextLoop_ = nullptr;
        adapter_.attach(nullptr, nullptr);
        plugin_->destroy(plugin_);
        plugin_ = nullptr;
        params_ = nullptr;
        state_ = nullptr;
        ports_ = nullptr;
        latency_ = nullptr;
        tail_ = nullptr;
        gui_ = nullptr;
        timerSupport_ = nullptr;
        if (handler_) {
            handler_->release();
            handler_ = nullptr;
        }
        if (hostContext_) {
            hostContext_->release();
            hostContext_ = nullptr;
        }
        return kResultOk;
    });
}

// ---- Parameters and ports, read once the plug-in exists ------------------------------------

// Index order is the host's order; no value waits for a new table.
void Wrapper::readParams()
{
    paramTable_.read(plugin_, params_);
    hostValues_.reset(paramTable_.size());
}

void Wrapper::readPorts()
{
    inputs_.clear();
    outputs_.clear();
    if (!ports_)
        return;
    for (bool input : {true, false}) {
        std::vector<Port>& list = input ? inputs_ : outputs_;
        const uint32_t count = ports_->count(plugin_, input);
        for (uint32_t i = 0; i < count; ++i) {
            clap_audio_port_info info{};
            if (!ports_->get(plugin_, i, input, &info))
                continue;
            info.name[sizeof info.name - 1] = 0;
            list.push_back({info.channel_count, (info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0, info.name});
        }
    }
    adapter_.setBuses(inputs_.empty() ? 0 : inputs_[0].channels, !outputs_.empty());
}

// ---- IComponent ------------------------------------------------------------------------------

tresult Wrapper::getControllerClassId(TUID)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult {
        // The component is its own controller.
        return kResultFalse;
    });
}

tresult Wrapper::setIoMode(IoMode)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return kResultOk; });
}

int32 Wrapper::getBusCount(MediaType type, BusDirection dir)
{
    return guarded<int32>(0, [&]() -> int32 {
        if (type != kAudio)
            return 0;
        return static_cast<int32>(dir == kInput ? inputs_.size() : outputs_.size());
    });
}

tresult Wrapper::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
    return guarded<tresult>(kInternalError, [&] {
        const std::vector<Port>& list = dir == kInput ? inputs_ : outputs_;
        if (type != kAudio || index < 0 || static_cast<size_t>(index) >= list.size())
            return kInvalidArgument;
        const Port& port = list[static_cast<size_t>(index)];
        bus = BusInfo{};
        bus.mediaType = kAudio;
        bus.direction = dir;
        bus.channelCount = static_cast<int32>(port.channels);
        toUtf16(port.name.c_str(), bus.name, 128);
        bus.busType = port.main ? kMain : kAux;
        bus.flags = port.main ? static_cast<uint32>(BusInfo::kDefaultActive) : 0u;
        return kResultOk;
    });
}

tresult Wrapper::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return kNotImplemented; });
}

tresult Wrapper::activateBus(MediaType type, BusDirection dir, int32 index, TBool)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult {
        const std::vector<Port>& list = dir == kInput ? inputs_ : outputs_;
        if (type != kAudio || index < 0 || static_cast<size_t>(index) >= list.size())
            return kInvalidArgument;
        return kResultOk;
    });
}

bool Wrapper::activateClap()
{
    const double rate = sampleRate_ > 0 ? sampleRate_ : kDefaultRate;
    const uint32_t frames = maxFrames_ > 0 ? maxFrames_ : kDefaultMaxFrames;
    adapter_.activate(rate, frames);
    if (!plugin_->activate(plugin_, rate, 1, frames))
        return false;
    active_ = true;
    return true;
}

void Wrapper::deactivateClap()
{
    adapter_.stopProcessing();
    processing_.store(false);
    releaseBlocksTurn();
    plugin_->deactivate(plugin_);
    active_ = false;
}

tresult Wrapper::setActive(TBool state)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!plugin_)
            return kNotInitialized;
        if (state && !active_) {
            if (!activateClap())
                return kResultFalse;
            const uint32 latency = latency_ ? latency_->get(plugin_) : 0;
            if (latency != reportedLatency_) {
                reportedLatency_ = latency;
                restart(kLatencyChanged);
            }
        } else if (!state && active_) {
            deactivateClap();
            serviceMainThread();
        }
        return kResultOk;
    });
}

// ---- Bus arrangements ------------------------------------------------------------------------

tresult Wrapper::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                    int32 numOuts)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult {
        if (!plugin_)
            return kNotInitialized;
        if (numIns != static_cast<int32>(inputs_.size()) || numOuts != static_cast<int32>(outputs_.size()))
            return kResultFalse;
        if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
            return kInvalidArgument;
        for (int32 i = 0; i < numIns; ++i)
            if (inputs[i] != arrangementFor(inputs_[static_cast<size_t>(i)].channels))
                return kResultFalse;
        for (int32 i = 0; i < numOuts; ++i)
            if (outputs[i] != arrangementFor(outputs_[static_cast<size_t>(i)].channels))
                return kResultFalse;
        return kResultTrue;
    });
}

tresult Wrapper::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult {
        const std::vector<Port>& list = dir == kInput ? inputs_ : outputs_;
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            return kInvalidArgument;
        arr = arrangementFor(list[static_cast<size_t>(index)].channels);
        return kResultOk;
    });
}

} // namespace vel::vst3
