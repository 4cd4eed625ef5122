#include "vel/vst3_wrapper/process_adapter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "vel/vst3_wrapper/param_event.h"

namespace vel::vst3 {
namespace {

// Positions beyond any song (in beats or seconds): past them the fixed-point sums made for the
// later CLAP blocks of a host block would overflow.
constexpr double kMaxPosition = 1e9;

// A host's position as CLAP fixed point; nothing for a value no timeline has.
std::optional<int64_t> fixedPoint(double value, double factor)
{
    if (!(std::fabs(value) <= kMaxPosition))
        return std::nullopt; // NaN too
    return static_cast<int64_t>(std::llround(value * factor));
}

} // namespace

ProcessAdapter::ProcessAdapter(const ParamTable& params, HostValues& hostValues, OutputQueue& edits)
    : table_(params), hostValues_(hostValues), inputEvents_(kMaxInputEvents), outputList_(EditSink{edits})
{
}

void ProcessAdapter::attach(const clap_plugin* plugin, const clap_plugin_params* params)
{
    plugin_ = plugin;
    pluginParams_ = plugin ? params : nullptr;
    clapProcessing_ = false;
}

void ProcessAdapter::setBuses(uint32_t inputChannels, bool hasOutput)
{
    inputChannels_ = inputChannels;
    hasOutput_ = hasOutput;
}

void ProcessAdapter::activate(double sampleRate, uint32_t maxFrames)
{
    sampleRate_ = sampleRate;
    silence_.assign(std::max<uint32_t>(maxFrames, 1), 0.0f);
    steadyTime_ = 0;
}

void ProcessAdapter::stopProcessing()
{
    if (clapProcessing_) {
        plugin_->stop_processing(plugin_);
        clapProcessing_ = false;
    }
}

bool ProcessAdapter::EditSink::operator()(const clap_event_header& event) const
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return false;
    if (event.type == CLAP_EVENT_PARAM_VALUE && event.size >= sizeof(clap_event_param_value)) {
        const auto* value = reinterpret_cast<const clap_event_param_value*>(&event);
        return edits.push({EditEvent::Value, value->param_id, value->value});
    }
    if ((event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event.type == CLAP_EVENT_PARAM_GESTURE_END) &&
        event.size >= sizeof(clap_event_param_gesture)) {
        const auto* gesture = reinterpret_cast<const clap_event_param_gesture*>(&event);
        return edits.push({event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? EditEvent::GestureBegin
                                                                        : EditEvent::GestureEnd,
                           gesture->param_id, 0.0});
    }
    return false;
}

void ProcessAdapter::flush()
{
    if (!pluginParams_)
        return;
    inputCount_ = 0;
    inputFirst_ = 0;
    hostValues_.drain([&](size_t index, double value) {
        if (inputCount_ < kMaxInputEvents)
            inputEvents_[inputCount_++] = valueEvent(table_[index], 0, value);
    });
    pluginParams_->flush(plugin_, events(), outputList_.list());
    inputCount_ = 0;
}

tresult ProcessAdapter::passOver(ProcessData& data)
{
    IParameterChanges* changes = data.inputParameterChanges;
    const int32 queues = changes ? changes->getParameterCount() : 0;
    for (int32 q = 0; q < queues; ++q) {
        IParamValueQueue* queue = changes->getParameterData(q);
        const clap_param_info* info = queue ? table_.find(queue->getParameterId()) : nullptr;
        if (!info)
            continue;
        int32 offset = 0;
        ParamValue value = 0.0;
        for (int32 p = queue->getPointCount() - 1; p >= 0; --p)
            if (queue->getPoint(p, offset, value) == kResultOk && !std::isnan(value)) {
                hostValues_.set(table_.indexOf(*info), value);
                break;
            }
    }
    const int32 frames = std::max(data.numSamples, 0);
    if (data.numOutputs > 0 && data.outputs && data.outputs[0].channelBuffers32 &&
        data.outputs[0].numChannels <= kMaxChannels) {
        AudioBusBuffers& out = data.outputs[0];
        for (int32 c = 0; c < out.numChannels; ++c)
            if (out.channelBuffers32[c])
                std::fill_n(out.channelBuffers32[c], frames, 0.0f);
        out.silenceFlags = out.numChannels >= 64 ? ~0ull : (1ull << out.numChannels) - 1;
    }
    return kResultOk;
}

tresult ProcessAdapter::process(ProcessData& data)
{
    const tresult result = processAudio(data);
    hostValues_.settle(result == kResultOk);
    return result;
}

// Merges the points of every queue into one time-ordered list (stable, so equal times keep the
// queue order). Ids the plug-in does not have are skipped; offsets are kept inside the block.
uint32_t ProcessAdapter::collectParamChanges(IParameterChanges* changes, int32 frames)
{
    inputCount_ = 0;
    inputFirst_ = 0;
    const int32 queues = changes ? changes->getParameterCount() : 0;
    const int32 lastFrame = frames > 0 ? frames - 1 : 0;
    for (int32 q = 0; q < queues; ++q) {
        IParamValueQueue* queue = changes->getParameterData(q);
        if (!queue)
            continue;
        const clap_param_info* info = table_.find(queue->getParameterId());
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
            hostValues_.carriesPoints(table_.indexOf(*info));
        }
    }
    takeHostValues();
    return inputCount_;
}

// The waiting host values as events at the start of the block, ahead of the host's own points.
void ProcessAdapter::takeHostValues()
{
    const uint32_t waiting = hostValues_.takeForBlock(kMaxInputEvents - inputCount_);
    if (waiting == 0)
        return;
    std::copy_backward(inputEvents_.begin(), inputEvents_.begin() + inputCount_,
                       inputEvents_.begin() + inputCount_ + waiting);
    uint32_t at = 0;
    hostValues_.forEachTaken(
        [&](size_t index, double value) { inputEvents_[at++] = valueEvent(table_[index], 0, value); });
    inputCount_ += waiting;
}

void ProcessAdapter::fillTransport(const ProcessContext* context)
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

tresult ProcessAdapter::processAudio(ProcessData& data)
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
    const bool silentIn = inputChannels_ > 0 && !busUsable(data.inputs, data.numInputs);

    if (!haveOut || !hasOutput_) {
        // No audio to run (a parameter-only call, or buffers missing): the values still count.
        if (pluginParams_)
            pluginParams_->flush(plugin_, events(), outputList_.list());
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

    const uint32_t blockLimit = static_cast<uint32_t>(silence_.size());
    const int32 inChannels = inputChannels_ == 0 ? 0
                             : silentIn      ? static_cast<int32>(std::min<uint32_t>(inputChannels_, kMaxChannels))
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
        const uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(frames) - pos, blockLimit);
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
        inputCount_ = eventEnd; // the CLAP block's list ends here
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
        call.in_events = events();
        call.out_events = outputList_.list();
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

} // namespace vel::vst3
