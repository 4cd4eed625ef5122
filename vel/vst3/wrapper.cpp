#include "vel/vst3/wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "vel/clap/guard.h"
#include "vel/vst3/guard.h"
#include "vel/vst3/param_mapping.h"
#include "vel/vst3/plug_view.h"
#include "vel/vst3/state_stream.h"
#include "vel/vst3/text16.h"

namespace vel::vst3 {
namespace {

constexpr double kDefaultRate = 44100.0;
constexpr uint32_t kDefaultMaxFrames = 4096;
constexpr int32 kMaxChannels = 32;

SpeakerArrangement arrangementFor(uint32_t channels)
{
    if (channels == 1)
        return SpeakerArr::kMono;
    if (channels == 2)
        return SpeakerArr::kStereo;
    return 0;
}

// A CLAP stream over a std::string, for the plug-in's own state calls.
struct StringOut {
    std::string* text;
    static int64_t CLAP_ABI write(const clap_ostream* stream, const void* buffer, uint64_t size)
    {
        auto* self = static_cast<StringOut*>(stream->ctx);
        self->text->append(static_cast<const char*>(buffer), static_cast<size_t>(size));
        return static_cast<int64_t>(size);
    }
};
struct StringIn {
    const std::string* text;
    size_t pos = 0;
    static int64_t CLAP_ABI read(const clap_istream* stream, void* buffer, uint64_t size)
    {
        auto* self = static_cast<StringIn*>(stream->ctx);
        const size_t n = std::min<size_t>(static_cast<size_t>(size), self->text->size() - self->pos);
        std::memcpy(buffer, self->text->data() + self->pos, n);
        self->pos += n;
        return static_cast<int64_t>(n);
    }
};

// A host's normalised value as the CLAP event that sets the parameter at a frame.
clap_event_param_value valueEvent(const clap_param_info& info, uint32_t time, double normalized)
{
    clap_event_param_value event{};
    event.header = {sizeof(clap_event_param_value), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    event.param_id = info.id;
    event.cookie = info.cookie;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = toPlain(info, normalized);
    return event;
}

// Positions beyond any song (in beats or seconds): past them the fixed-point sums made for the
// later pieces of a block would overflow.
constexpr double kMaxPosition = 1e9;

// A host's position as CLAP fixed point; nothing for a value no timeline has.
std::optional<int64_t> fixedPoint(double value, double factor)
{
    if (!(std::fabs(value) <= kMaxPosition))
        return std::nullopt; // NaN too
    return static_cast<int64_t>(std::llround(value * factor));
}

} // namespace

Wrapper::Wrapper(const clap_plugin_factory* factory, const clap_plugin_descriptor* descriptor, FUnknown* factoryContext)
    : factory_(factory), descriptor_(descriptor), factoryContext_(factoryContext)
{
    if (factoryContext_)
        factoryContext_->addRef();
    // Every slot the plug-in may call goes through the guard of the CLAP side: nothing thrown
    // in the wrapper unwinds into the plug-in.
    host_ = {CLAP_VERSION_INIT,
             this,
             "vel VST3 wrapper",
             "vel",
             "",
             "1.0.0",
             guard<&hostGetExtension, nullptr>,
             guard<&hostRequestRestart>,
             guard<&hostRequestProcess>,
             guard<&hostRequestCallback>};
    hostParams_ = {guard<&hostParamsRescan>, guard<&hostParamsClear>, guard<&hostParamsRequestFlush>};
    hostLatency_ = {guard<&hostLatencyChanged>};
    hostState_ = {guard<&hostStateMarkDirty>};
    hostGui_ = {guard<&hostGuiResizeHintsChanged>, guard<&hostGuiRequestResize, false>,
                guard<&hostGuiRequestShow, false>, guard<&hostGuiRequestHide, false>, guard<&hostGuiClosed>};
    hostTimers_ = {guard<&hostRegisterTimer, false>, guard<&hostUnregisterTimer, false>};
    inputList_ = {this, guard<&inputSize, 0u>, guard<&inputGet, nullptr>};
    outputList_ = {this, guard<&outputTryPush, false>};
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
}

uint32 Wrapper::addRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32 Wrapper::release()
{
    const uint32 left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

// ---- IPluginBase ----------------------------------------------------------------------------

tresult Wrapper::initialize(FUnknown* context)
{
    return guarded<tresult>(kInternalError, [&] {
        if (plugin_)
            return kResultFalse;
        plugin_ = factory_->create_plugin(factory_, &host_, descriptor_->id);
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
        gui_ = static_cast<const clap_plugin_gui*>(ext(CLAP_EXT_GUI));
        timerSupport_ = static_cast<const clap_plugin_timer_support*>(ext(CLAP_EXT_TIMER_SUPPORT));
        inputEvents_.assign(kMaxInputEvents, clap_event_param_value{});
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
        plugin_->destroy(plugin_);
        plugin_ = nullptr;
        params_ = nullptr;
        state_ = nullptr;
        ports_ = nullptr;
        latency_ = nullptr;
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

void Wrapper::readParams()
{
    paramInfos_.clear();
    if (params_) {
        const uint32_t count = params_->count(plugin_);
        for (uint32_t i = 0; i < count; ++i) {
            clap_param_info info{};
            if (params_->get_info(plugin_, i, &info))
                paramInfos_.push_back(info);
        }
    }
    const size_t count = paramInfos_.size();
    hostValues_ = std::make_unique<std::atomic<double>[]>(count);
    hostValuesTaken_ = std::make_unique<double[]>(count);
    for (size_t i = 0; i < count; ++i) {
        hostValues_[i].store(std::nan(""));
        hostValuesTaken_[i] = std::nan("");
    }
    hostValuesPending_.store(false);
    // Index order is the host's order. Lookups by id walk this short table: no allocation, so
    // the audio thread may use them too.
}

const clap_param_info* Wrapper::findParam(ParamID id) const
{
    for (const clap_param_info& info : paramInfos_)
        if (info.id == id)
            return &info;
    return nullptr;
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
}

// ---- IComponent ------------------------------------------------------------------------------

tresult Wrapper::getControllerClassId(TUID)
{
    // The component is its own controller.
    return kResultFalse;
}

tresult Wrapper::setIoMode(IoMode) { return kResultOk; }

int32 Wrapper::getBusCount(MediaType type, BusDirection dir)
{
    if (type != kAudio)
        return 0;
    return static_cast<int32>(dir == kInput ? inputs_.size() : outputs_.size());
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

tresult Wrapper::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

tresult Wrapper::activateBus(MediaType type, BusDirection dir, int32 index, TBool)
{
    const std::vector<Port>& list = dir == kInput ? inputs_ : outputs_;
    if (type != kAudio || index < 0 || static_cast<size_t>(index) >= list.size())
        return kInvalidArgument;
    return kResultOk;
}

bool Wrapper::activateClap()
{
    const double rate = sampleRate_ > 0 ? sampleRate_ : kDefaultRate;
    const uint32_t frames = maxFrames_ > 0 ? maxFrames_ : kDefaultMaxFrames;
    silence_.assign(frames, 0.0f); // the chunk size of process, and the input of a missing bus
    if (!plugin_->activate(plugin_, rate, 1, frames))
        return false;
    active_ = true;
    steadyTime_ = 0;
    return true;
}

void Wrapper::stopClapProcessing()
{
    if (clapProcessing_) {
        plugin_->stop_processing(plugin_);
        clapProcessing_ = false;
    }
}

void Wrapper::deactivateClap()
{
    stopClapProcessing();
    processing_.store(false);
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

// ---- State -----------------------------------------------------------------------------------

bool Wrapper::saveStateText(std::string& text) const
{
    if (!state_)
        return false;
    text.clear();
    StringOut out{&text};
    const clap_ostream stream{&out, StringOut::write};
    return state_->save(plugin_, &stream);
}

bool Wrapper::loadStateText(const std::string& text)
{
    StringIn in{&text};
    const clap_istream stream{&in, StringIn::read};
    loadingState_ = true;
    const bool loaded = state_->load(plugin_, &stream);
    loadingState_ = false;
    return loaded;
}

tresult Wrapper::loadComponentState(IBStream* stream, bool skipWhenCurrent)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!plugin_ || !state_)
            return kResultFalse;
        const std::optional<std::string> text = readStateStream(stream);
        if (!text)
            return kResultFalse;
        std::string before;
        const bool saved = saveStateText(before);
        if (skipWhenCurrent && saved && before == *text)
            return kResultOk;
        if (loadStateText(*text))
            return kResultOk;
        // A plug-in may have taken part of a bad state before refusing it; put back what was.
        if (saved)
            loadStateText(before);
        return kResultFalse;
    });
}

tresult Wrapper::setComponentSideState(IBStream* stream) { return loadComponentState(stream, false); }

tresult Wrapper::getComponentSideState(IBStream* stream)
{
    return guarded<tresult>(kInternalError, [&] {
        std::string text;
        if (!plugin_ || !saveStateText(text))
            return kResultFalse;
        return writeStateStream(stream, text) ? kResultOk : kResultFalse;
    });
}

// The component and the controller are one object: the component state already holds
// everything, and the controller keeps nothing of its own. Hosts hand the controller the
// state the component has just taken; loading it again would only repeat its side effects
// (a resize of an open editor), so a state equal to the current one changes nothing.
tresult Wrapper::setComponentState(IBStream* stream) { return loadComponentState(stream, true); }
tresult Wrapper::setControllerSideState(IBStream*) { return plugin_ ? kResultOk : kNotInitialized; }
tresult Wrapper::getControllerSideState(IBStream*) { return plugin_ ? kResultOk : kNotInitialized; }

// ---- IAudioProcessor: set-up -----------------------------------------------------------------

tresult Wrapper::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                    int32 numOuts)
{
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
}

tresult Wrapper::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    const std::vector<Port>& list = dir == kInput ? inputs_ : outputs_;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return kInvalidArgument;
    arr = arrangementFor(list[static_cast<size_t>(index)].channels);
    return kResultOk;
}

tresult Wrapper::canProcessSampleSize(int32 size) { return size == kSample32 ? kResultTrue : kResultFalse; }

uint32 Wrapper::getLatencySamples()
{
    return guarded<uint32>(0, [&] {
        reportedLatency_ = plugin_ && latency_ ? latency_->get(plugin_) : 0;
        return reportedLatency_;
    });
}

uint32 Wrapper::getTailSamples() { return kNoTail; }

uint32 Wrapper::getProcessContextRequirements()
{
    return IProcessContextRequirements::kNeedProjectTimeMusic | IProcessContextRequirements::kNeedBarPositionMusic |
           IProcessContextRequirements::kNeedCycleMusic | IProcessContextRequirements::kNeedTempo |
           IProcessContextRequirements::kNeedTimeSignature | IProcessContextRequirements::kNeedTransportState;
}

tresult Wrapper::setupProcessing(ProcessSetup& setup)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!plugin_)
            return kNotInitialized;
        if (setup.symbolicSampleSize != kSample32)
            return kResultFalse;
        if (setup.maxSamplesPerBlock <= 0 || !(setup.sampleRate > 0.0) || !std::isfinite(setup.sampleRate))
            return kInvalidArgument;
        sampleRate_ = setup.sampleRate;
        maxFrames_ = static_cast<uint32_t>(setup.maxSamplesPerBlock);
        if (active_) { // a host that changes the set-up while active gets a fresh activation
            deactivateClap();
            if (!activateClap())
                return kResultFalse;
        }
        return kResultOk;
    });
}

tresult Wrapper::setProcessing(TBool state)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!plugin_)
            return kNotInitialized;
        if (!active_)
            return state ? kResultFalse : kResultOk;
        if (!state)
            stopClapProcessing();
        processing_.store(state != 0);
        return kResultOk;
    });
}

// ---- IAudioProcessor: process ----------------------------------------------------------------

uint32_t Wrapper::inputSize(const clap_input_events* list)
{
    const auto* self = static_cast<const Wrapper*>(list->ctx);
    return self->inputCount_ - self->inputFirst_;
}

const clap_event_header* Wrapper::inputGet(const clap_input_events* list, uint32_t index)
{
    const auto* self = static_cast<const Wrapper*>(list->ctx);
    if (index >= self->inputCount_ - self->inputFirst_)
        return nullptr;
    return &self->inputEvents_[self->inputFirst_ + index].header;
}

bool Wrapper::outputTryPush(const clap_output_events* list, const clap_event_header* event)
{
    auto* self = static_cast<Wrapper*>(list->ctx);
    if (!event || event->space_id != CLAP_CORE_EVENT_SPACE_ID)
        return false;
    if (event->type == CLAP_EVENT_PARAM_VALUE && event->size >= sizeof(clap_event_param_value)) {
        const auto* value = reinterpret_cast<const clap_event_param_value*>(event);
        return self->edits_.push({EditEvent::Value, value->param_id, value->value});
    }
    if ((event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END) &&
        event->size >= sizeof(clap_event_param_gesture)) {
        const auto* gesture = reinterpret_cast<const clap_event_param_gesture*>(event);
        return self->edits_.push(
            {event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? EditEvent::GestureBegin : EditEvent::GestureEnd,
             gesture->param_id, 0.0});
    }
    return false;
}

// Merges the points of every queue into one time-ordered list (stable, so equal times keep the
// queue order). Ids the plug-in does not have are skipped; offsets are kept inside the block.
uint32 Wrapper::collectParamChanges(IParameterChanges* changes, int32 frames)
{
    inputCount_ = 0;
    inputFirst_ = 0;
    if (inputEvents_.empty())
        return 0;
    takeHostValues();
    if (!changes)
        return inputCount_;
    const int32 queues = changes->getParameterCount();
    const int32 lastFrame = frames > 0 ? frames - 1 : 0;
    for (int32 q = 0; q < queues; ++q) {
        IParamValueQueue* queue = changes->getParameterData(q);
        if (!queue)
            continue;
        const clap_param_info* info = findParam(queue->getParameterId());
        if (!info)
            continue;
        const int32 points = queue->getPointCount();
        for (int32 p = 0; p < points && inputCount_ < kMaxInputEvents; ++p) {
            int32 offset = 0;
            ParamValue value = 0.0;
            if (queue->getPoint(p, offset, value) != kResultOk || std::isnan(value))
                continue;
            const uint32_t time = static_cast<uint32_t>(std::clamp(offset, 0, lastFrame));
            const clap_event_param_value event = valueEvent(*info, time, value);
            // Insertion keeps the list sorted; queues arrive sorted, so this is short.
            uint32_t at = inputCount_;
            while (at > 0 && inputEvents_[at - 1].header.time > time) {
                inputEvents_[at] = inputEvents_[at - 1];
                --at;
            }
            inputEvents_[at] = event;
            ++inputCount_;
        }
    }
    return inputCount_;
}

void Wrapper::fillTransport(const ProcessContext* context)
{
    hasTransport_ = context != nullptr;
    if (!context)
        return;
    transport_ = clap_event_transport{};
    transport_.header = {sizeof(clap_event_transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    const uint32 state = context->state;
    if (state & ProcessContext::kPlaying)
        transport_.flags |= CLAP_TRANSPORT_IS_PLAYING;
    if (state & ProcessContext::kRecording)
        transport_.flags |= CLAP_TRANSPORT_IS_RECORDING;
    // A tempo that is not a positive number is no tempo; positions no timeline has are left out.
    if ((state & ProcessContext::kTempoValid) && context->tempo > 0.0 && std::isfinite(context->tempo)) {
        transport_.flags |= CLAP_TRANSPORT_HAS_TEMPO;
        transport_.tempo = context->tempo;
    }
    if (state & ProcessContext::kProjectTimeMusicValid)
        if (const auto beats = fixedPoint(context->projectTimeMusic, CLAP_BEATTIME_FACTOR)) {
            transport_.flags |= CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
            transport_.song_pos_beats = *beats;
            if (state & ProcessContext::kBarPositionValid)
                transport_.bar_start = fixedPoint(context->barPositionMusic, CLAP_BEATTIME_FACTOR).value_or(0);
        }
    if (context->sampleRate > 0 && std::isfinite(context->sampleRate))
        if (const auto seconds = fixedPoint(static_cast<double>(context->projectTimeSamples) / context->sampleRate,
                                            CLAP_SECTIME_FACTOR)) {
            transport_.flags |= CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
            transport_.song_pos_seconds = *seconds;
        }
    if ((state & ProcessContext::kTimeSigValid) && context->timeSigNumerator > 0 && context->timeSigDenominator > 0) {
        transport_.flags |= CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
        transport_.tsig_num = static_cast<uint16_t>(std::min(context->timeSigNumerator, 65535));
        transport_.tsig_denom = static_cast<uint16_t>(std::min(context->timeSigDenominator, 65535));
    }
    if ((state & ProcessContext::kCycleActive) && (state & ProcessContext::kCycleValid)) {
        const auto start = fixedPoint(context->cycleStartMusic, CLAP_BEATTIME_FACTOR);
        const auto end = fixedPoint(context->cycleEndMusic, CLAP_BEATTIME_FACTOR);
        if (start && end) {
            transport_.flags |= CLAP_TRANSPORT_IS_LOOP_ACTIVE;
            transport_.loop_start_beats = *start;
            transport_.loop_end_beats = *end;
        }
    }
}

tresult Wrapper::process(ProcessData& data)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!plugin_ || !active_)
            return kNotInitialized;
        if (data.symbolicSampleSize != kSample32)
            return kResultFalse;
        // Some hosts process without announcing it; the main thread must then not flush.
        if (!processing_.load(std::memory_order_relaxed))
            processing_.store(true, std::memory_order_relaxed);
        const tresult result = processAudio(data);
        settleHostValues(result == kResultOk);
        return result;
    });
}

tresult Wrapper::processAudio(ProcessData& data)
{
    const int32 frames = std::max(data.numSamples, 0);
    collectParamChanges(data.inputParameterChanges, frames);
    fillTransport(data.processContext);

    auto busUsable = [frames](const AudioBusBuffers* bus, int32 count) {
        if (!bus || count < 1 || bus[0].numChannels < 1 || bus[0].numChannels > kMaxChannels ||
            !bus[0].channelBuffers32)
            return false;
        for (int32 c = 0; c < bus[0].numChannels; ++c)
            if (!bus[0].channelBuffers32[c])
                return false;
        return frames > 0;
    };
    const bool haveOut = busUsable(data.outputs, data.numOutputs);
    // A host that deactivated the input bus, or sends none, still gets the effect's output
    // (its tail, its parameter glides): the plug-in hears silence.
    const bool silentIn = !inputs_.empty() && !busUsable(data.inputs, data.numInputs);

    if (!haveOut || outputs_.empty()) {
        // No audio to run (a parameter-only call, or buffers missing): the values still count.
        if (params_)
            params_->flush(plugin_, &inputList_, &outputList_);
        if (haveOut) {
            for (int32 c = 0; c < data.outputs[0].numChannels; ++c)
                std::fill_n(data.outputs[0].channelBuffers32[c], frames, 0.0f);
            data.outputs[0].silenceFlags =
                data.outputs[0].numChannels >= 64 ? ~0ull : (1ull << data.outputs[0].numChannels) - 1;
        }
        return kResultOk;
    }

    if (!clapProcessing_) {
        if (!plugin_->start_processing(plugin_))
            return kResultFalse;
        clapProcessing_ = true;
    }

    const uint32_t chunkLimit = static_cast<uint32_t>(silence_.size());
    const int32 inChannels = inputs_.empty() ? 0
                             : silentIn      ? static_cast<int32>(std::min<uint32_t>(inputs_[0].channels, kMaxChannels))
                                             : data.inputs[0].numChannels;
    const int32 outChannels = data.outputs[0].numChannels;
    float* inPointers[kMaxChannels];
    float* outPointers[kMaxChannels];
    clap_audio_buffer input{};
    clap_audio_buffer output{};
    input.data32 = inPointers;
    input.channel_count = static_cast<uint32_t>(inChannels);
    output.data32 = outPointers;
    output.channel_count = static_cast<uint32_t>(outChannels);

    const clap_beattime startBeats = transport_.song_pos_beats;
    uint32_t eventEnd = 0;
    for (uint32_t pos = 0; pos < static_cast<uint32_t>(frames);) {
        // A host may send a block longer than it announced; the plug-in never sees one.
        const uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(frames) - pos, chunkLimit);
        for (int32 c = 0; c < inChannels; ++c)
            inPointers[c] = silentIn ? silence_.data() : data.inputs[0].channelBuffers32[c] + pos;
        for (int32 c = 0; c < outChannels; ++c)
            outPointers[c] = data.outputs[0].channelBuffers32[c] + pos;
        inputFirst_ = eventEnd;
        eventEnd = inputFirst_;
        const bool last = pos + length >= static_cast<uint32_t>(frames);
        while (eventEnd < inputCount_ && (last || inputEvents_[eventEnd].header.time < pos + length)) {
            inputEvents_[eventEnd].header.time -= pos;
            ++eventEnd;
        }
        const uint32_t sliceEnd = inputCount_;
        inputCount_ = eventEnd; // the chunk's list ends here
        constexpr uint32_t kAdvancing =
            CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
        if (hasTransport_ && pos > 0 && (transport_.flags & kAdvancing) == kAdvancing && sampleRate_ > 0) {
            // Both terms are within the timeline's range, so the sum cannot overflow.
            if (const auto advance = fixedPoint(transport_.tempo * pos / (60.0 * sampleRate_), CLAP_BEATTIME_FACTOR))
                transport_.song_pos_beats = startBeats + *advance;
            else
                transport_.flags &= ~static_cast<uint32_t>(CLAP_TRANSPORT_HAS_BEATS_TIMELINE);
        }
        clap_process call{};
        call.steady_time = steadyTime_;
        call.frames_count = length;
        call.transport = hasTransport_ ? &transport_ : nullptr;
        call.audio_inputs = inChannels > 0 ? &input : nullptr;
        call.audio_inputs_count = inChannels > 0 ? 1 : 0;
        call.audio_outputs = &output;
        call.audio_outputs_count = 1;
        call.in_events = &inputList_;
        call.out_events = &outputList_;
        const clap_process_status status = plugin_->process(plugin_, &call);
        inputCount_ = sliceEnd;
        steadyTime_ += length;
        pos += length;
        if (status == CLAP_PROCESS_ERROR)
            return kResultFalse;
    }

    // Channels the plug-in left silent are marked so, and the host may skip them downstream.
    uint64 silence = 0;
    for (int32 c = 0; c < outChannels && c < 64; ++c) {
        const float* samples = data.outputs[0].channelBuffers32[c];
        bool quiet = true;
        for (int32 i = 0; i < frames && quiet; ++i)
            quiet = samples[i] == 0.0f;
        if (quiet)
            silence |= 1ull << c;
    }
    data.outputs[0].silenceFlags = silence;
    return kResultOk;
}

// ---- IEditController -------------------------------------------------------------------------

int32 Wrapper::getParameterCount() { return static_cast<int32>(paramInfos_.size()); }

tresult Wrapper::getParameterInfo(int32 index, ParameterInfo& out)
{
    return guarded<tresult>(kInternalError, [&] {
        if (index < 0 || static_cast<size_t>(index) >= paramInfos_.size())
            return kInvalidArgument;
        const clap_param_info& info = paramInfos_[static_cast<size_t>(index)];
        out = ParameterInfo{};
        out.id = info.id;
        char name[sizeof info.name + 1];
        std::memcpy(name, info.name, sizeof info.name);
        name[sizeof info.name] = 0;
        toUtf16(name, out.title, 128);
        toUtf16(name, out.shortTitle, 128);
        // The plug-in's value texts carry their units already ("-6.0 dB"); a units field as
        // well would show them twice in hosts that join the two.
        out.units[0] = 0;
        out.stepCount = stepCountOf(info);
        out.defaultNormalizedValue = toNormalized(info, info.default_value);
        out.unitId = kRootUnitId;
        out.flags = vst3ParamFlags(info.flags, out.stepCount);
        return kResultOk;
    });
}

tresult Wrapper::getParamStringByValue(ParamID id, ParamValue normalized, String128 string)
{
    return guarded<tresult>(kInternalError, [&] {
        const clap_param_info* info = findParam(id);
        if (!info || !params_ || !string)
            return kInvalidArgument;
        char text[256] = {};
        if (!params_->value_to_text(plugin_, id, toPlain(*info, normalized), text, sizeof text))
            return kResultFalse;
        text[sizeof text - 1] = 0;
        toUtf16(text, string, 128);
        return kResultOk;
    });
}

tresult Wrapper::getParamValueByString(ParamID id, TChar* string, ParamValue& normalized)
{
    return guarded<tresult>(kInternalError, [&] {
        const clap_param_info* info = findParam(id);
        if (!info || !params_ || !string)
            return kInvalidArgument;
        const std::string text = toUtf8(string, 1024);
        double plain = 0.0;
        if (!params_->text_to_value(plugin_, id, text.c_str(), &plain))
            return kResultFalse;
        normalized = toNormalized(*info, plain);
        return kResultOk;
    });
}

ParamValue Wrapper::normalizedParamToPlain(ParamID id, ParamValue normalized)
{
    const clap_param_info* info = findParam(id);
    return info ? toPlain(*info, normalized) : normalized;
}

ParamValue Wrapper::plainParamToNormalized(ParamID id, ParamValue plain)
{
    const clap_param_info* info = findParam(id);
    return info ? toNormalized(*info, plain) : plain;
}

ParamValue Wrapper::getParamNormalized(ParamID id)
{
    return guarded<ParamValue>(0.0, [&] {
        const clap_param_info* info = findParam(id);
        if (info) {
            const double waiting = hostValues_[static_cast<size_t>(info - paramInfos_.data())].load();
            if (!std::isnan(waiting))
                return waiting;
        }
        double plain = 0.0;
        if (!info || !params_ || !params_->get_value(plugin_, id, &plain))
            return 0.0;
        return toNormalized(*info, plain);
    });
}

bool Wrapper::mayFlushOnMainThread() const { return params_ && (!active_ || !processing_.load()); }

// Hands the plug-in the host's waiting values and takes its own edits.
void Wrapper::flushOnMainThread()
{
    inputCount_ = 0;
    inputFirst_ = 0;
    if (hostValuesPending_.exchange(false))
        for (size_t i = 0; i < paramInfos_.size(); ++i) {
            const double value = hostValues_[i].exchange(std::nan(""));
            if (!std::isnan(value))
                inputEvents_[inputCount_++] = valueEvent(paramInfos_[i], 0, value);
        }
    params_->flush(plugin_, &inputList_, &outputList_);
    inputCount_ = 0;
}

// The waiting host values as events at the start of the block, ahead of the host's own points.
uint32_t Wrapper::takeHostValues()
{
    if (!hostValuesPending_.exchange(false, std::memory_order_acq_rel))
        return 0;
    for (size_t i = 0; i < paramInfos_.size() && inputCount_ < kMaxInputEvents; ++i) {
        const double value = hostValues_[i].load(std::memory_order_acquire);
        hostValuesTaken_[i] = value;
        if (!std::isnan(value))
            inputEvents_[inputCount_++] = valueEvent(paramInfos_[i], 0, value);
    }
    return inputCount_;
}

// After the plug-in has the values, the plug-in's own value is the one to read.
// A block that failed may not have carried them: they wait for the next.
void Wrapper::settleHostValues(bool delivered)
{
    bool kept = false;
    for (size_t i = 0; i < paramInfos_.size(); ++i) {
        double taken = hostValuesTaken_[i];
        if (std::isnan(taken))
            continue;
        if (delivered)
            hostValues_[i].compare_exchange_strong(taken, std::nan(""), std::memory_order_acq_rel);
        kept |= !delivered;
        hostValuesTaken_[i] = std::nan("");
    }
    if (kept)
        hostValuesPending_.store(true, std::memory_order_release);
}

tresult Wrapper::setParamNormalized(ParamID id, ParamValue value)
{
    return guarded<tresult>(kInternalError, [&] {
        const clap_param_info* info = findParam(id);
        if (!info || std::isnan(value))
            return kInvalidArgument;
        // Read back at once; the plug-in gets it now when nothing processes, otherwise with the
        // next block (a host that also sends it through process only repeats it).
        hostValues_[static_cast<size_t>(info - paramInfos_.data())].store(std::clamp(value, 0.0, 1.0));
        hostValuesPending_.store(true, std::memory_order_release);
        if (mayFlushOnMainThread() && !inputEvents_.empty())
            flushOnMainThread();
        return kResultOk;
    });
}

tresult Wrapper::setComponentHandler(IComponentHandler* handler)
{
    if (handler == handler_)
        return kResultOk;
    if (handler)
        handler->addRef();
    if (handler_)
        handler_->release();
    handler_ = handler;
    return kResultOk;
}

IPlugView* Wrapper::createView(FIDString name)
{
    return guarded<IPlugView*>(nullptr, [&]() -> IPlugView* {
        if (!plugin_ || !gui_ || !name || std::strcmp(name, ViewType::kEditor) != 0)
            return nullptr;
        if (!gui_->is_api_supported(plugin_, PlugView::windowApi(), false))
            return nullptr;
        // The plug-in has one editor, and its timers and resize requests belong to one view:
        // a second view would take them from the open one.
        if (view_)
            return nullptr;
        return new PlugView(this);
    });
}

tresult Wrapper::setKnobMode(KnobMode) { return kResultFalse; }
tresult Wrapper::openHelp(TBool) { return kResultFalse; }
tresult Wrapper::openAboutBox(TBool) { return kResultFalse; }

// ---- The main thread's share -----------------------------------------------------------------

void Wrapper::restart(int32 flags)
{
    if (handler_)
        handler_->restartComponent(flags);
}

void Wrapper::deliverEdits()
{
    EditEvent edit;
    while (edits_.pop(edit)) {
        if (!handler_)
            continue;
        switch (edit.kind) {
        case EditEvent::GestureBegin:
            handler_->beginEdit(edit.paramId);
            break;
        case EditEvent::Value:
            if (const clap_param_info* info = findParam(edit.paramId))
                handler_->performEdit(edit.paramId, toNormalized(*info, edit.value));
            break;
        case EditEvent::GestureEnd:
            handler_->endEdit(edit.paramId);
            break;
        }
    }
}

void Wrapper::serviceMainThread()
{
    if (!plugin_)
        return;
    if (flushWanted_.exchange(false) || hostValuesPending_.load()) {
        if (mayFlushOnMainThread())
            flushOnMainThread();
        // Otherwise the next process call hands the plug-in's edits over.
    }
    deliverEdits();
    if (infoRescanWanted_ && mayRebuildParams())
        restart(rebuildParams());
    if (restartWanted_.exchange(false))
        restart(kLatencyChanged);
    if (callbackWanted_.exchange(false))
        plugin_->on_main_thread(plugin_);
}

// ---- The host as the plug-in sees it ---------------------------------------------------------

const void* Wrapper::hostGetExtension(const clap_host* host, const char* id)
{
    Wrapper* w = self(host);
    if (!id)
        return nullptr;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0)
        return &w->hostParams_;
    if (std::strcmp(id, CLAP_EXT_LATENCY) == 0)
        return &w->hostLatency_;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0)
        return &w->hostState_;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &w->hostGui_;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &w->hostTimers_;
    return nullptr;
}

void Wrapper::hostRequestRestart(const clap_host* host) { self(host)->restartWanted_.store(true); }
void Wrapper::hostRequestProcess(const clap_host*) {}
void Wrapper::hostRequestCallback(const clap_host* host) { self(host)->callbackWanted_.store(true); }

void Wrapper::hostParamsRescan(const clap_host* host, clap_param_rescan_flags flags)
{
    Wrapper* w = self(host);
    int32 restartFlags = 0;
    // The audio thread reads the parameter table: a new one is built only while nothing
    // processes, and the host hears of it then.
    if (flags & (CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO)) {
        w->infoRescanWanted_ |= flags & (CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO);
        if (!w->mayRebuildParams())
            flags &= ~(CLAP_PARAM_RESCAN_ALL | CLAP_PARAM_RESCAN_INFO);
        else
            restartFlags |= w->rebuildParams();
        if (flags & CLAP_PARAM_RESCAN_ALL) {
            w->restart(restartFlags);
            return;
        }
    }
    // A host reads every value after its own setState; telling it again inside that call
    // would only make it re-enter us.
    if ((flags & (CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT)) && !w->loadingState_)
        restartFlags |= kParamValuesChanged;
    if (restartFlags)
        w->restart(restartFlags);
}

bool Wrapper::mayRebuildParams() const { return !active_ || !processing_.load(); }

// The table read again for the rescans that waited; the restart flags that tell the host.
int32 Wrapper::rebuildParams()
{
    const uint32_t wanted = std::exchange(infoRescanWanted_, 0u);
    if (!wanted)
        return 0;
    readParams();
    return (wanted & CLAP_PARAM_RESCAN_ALL) ? kReloadComponent : kParamTitlesChanged;
}

void Wrapper::hostParamsClear(const clap_host*, clap_id, clap_param_clear_flags) {}
void Wrapper::hostParamsRequestFlush(const clap_host* host) { self(host)->flushWanted_.store(true); }

void Wrapper::hostLatencyChanged(const clap_host*)
{
    // Read by setActive, which compares it with what the host was told.
}

void Wrapper::hostStateMarkDirty(const clap_host*) {}
void Wrapper::hostGuiResizeHintsChanged(const clap_host*) {}

bool Wrapper::hostGuiRequestResize(const clap_host* host, uint32_t width, uint32_t height)
{
    Wrapper* w = self(host);
    return w->view_ && w->view_->requestResize(width, height);
}

bool Wrapper::hostGuiRequestShow(const clap_host*) { return false; }
bool Wrapper::hostGuiRequestHide(const clap_host*) { return false; }
void Wrapper::hostGuiClosed(const clap_host*, bool) {}

// ---- Timers ----------------------------------------------------------------------------------

tresult Wrapper::Timer::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknown::iid.equals(iid) || ITimerHandler::iid.equals(iid)) {
        *obj = static_cast<ITimerHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

void Wrapper::Timer::onTimer()
{
    guarded<int>(0, [&] {
        owner->onTimer(id);
        return 0;
    });
}

void Wrapper::onTimer(clap_id id)
{
    if (!plugin_)
        return;
    if (id != kServiceTimer && timerSupport_)
        timerSupport_->on_timer(plugin_, id);
    serviceMainThread();
}

void Wrapper::startTimer(Timer& timer, IRunLoop* loop)
{
    if (timer.loop || timer.systemTimer.running())
        return;
    if (loop) {
        if (loop->registerTimer(&timer, timer.periodMs) == kResultOk)
            timer.loop = loop;
        return;
    }
    timer.systemTimer.start(timer.periodMs, &Timer::fire, &timer);
}

void Wrapper::stopTimer(Timer& timer)
{
    if (IRunLoop* loop = std::exchange(timer.loop, nullptr))
        loop->unregisterTimer(&timer);
    timer.systemTimer.stop();
}

void Wrapper::stopTimers()
{
    for (Timer& timer : timers_)
        stopTimer(timer);
    stopTimer(serviceTimer_);
}

void Wrapper::startTimers()
{
    for (Timer& timer : timers_)
        if (timer.used)
            startTimer(timer, timerLoop());
    updateServiceTimer();
}

// The wrapper's own timer hands the host what waits for the main thread: quickly while an
// editor is open (its gestures), more slowly without one, on the context's loop only (a
// frame's loop is the view's and may go with it). On Windows the module's own timer serves.
void Wrapper::updateServiceTimer()
{
    if (!plugin_) {
        stopTimer(serviceTimer_);
        return;
    }
    IRunLoop* loop = attachedView_ ? timerLoop() : contextLoop_;
    const uint32_t period = attachedView_ ? kServicePeriodMs : kIdleServicePeriodMs;
    const bool running = serviceTimer_.loop || serviceTimer_.systemTimer.running();
    if (running && serviceTimer_.loop == loop && serviceTimer_.periodMs == period)
        return;
    stopTimer(serviceTimer_);
    serviceTimer_.periodMs = period;
    startTimer(serviceTimer_, loop);
}

void Wrapper::setFrameRunLoop(IRunLoop* runLoop)
{
    if (runLoop == frameLoop_)
        return;
    stopTimers();
    if (runLoop)
        runLoop->addRef();
    if (frameLoop_)
        frameLoop_->release();
    frameLoop_ = runLoop;
    startTimers();
}

bool Wrapper::hostRegisterTimer(const clap_host* host, uint32_t periodMs, clap_id* timerId)
{
    Wrapper* w = self(host);
    if (!timerId)
        return false;
    for (Timer& timer : w->timers_) {
        if (timer.used)
            continue;
        timer.used = true;
        timer.id = w->nextTimerId_++;
        timer.periodMs = std::max<uint32_t>(periodMs, 1);
        *timerId = timer.id;
        w->startTimer(timer, w->timerLoop());
        return true;
    }
    return false;
}

bool Wrapper::hostUnregisterTimer(const clap_host* host, clap_id timerId)
{
    Wrapper* w = self(host);
    for (Timer& timer : w->timers_)
        if (timer.used && timer.id == timerId) {
            w->stopTimer(timer);
            timer.used = false;
            return true;
        }
    return false;
}

void Wrapper::viewCreated(PlugView* view) { view_ = view; }

void Wrapper::viewAttached(PlugView* view)
{
    view_ = view;
    attachedView_ = true;
    updateServiceTimer();
}

void Wrapper::viewRemoved(PlugView* view)
{
    if (view_ != view)
        return;
    attachedView_ = false;
    updateServiceTimer();
    serviceMainThread();
}

void Wrapper::viewClosed(PlugView* view)
{
    viewRemoved(view);
    if (view_ == view)
        view_ = nullptr;
}

} // namespace vel::vst3
