#include "vel/lv2_wrapper/port_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vel/clap/param_value_event.h"

namespace vel::lv2 {
namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
constexpr float kUnread = std::numeric_limits<float>::quiet_NaN();
// The audio thread takes no lock.
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<const float*>::is_always_lock_free);

clap_event_param_value valueEvent(const clap_param_info& info, double value)
{
    return paramValueEvent(info.id, 0, value, info.cookie);
}

float peakOf(const float* samples, uint32_t frames)
{
    float peak = 0.0f;
    if (samples)
        for (uint32_t i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

} // namespace

PortRunner::PortRunner(EditRing& edits) : edits_(edits) {}

void PortRunner::attach(const clap_plugin* plugin, const clap_plugin_params* params, std::vector<clap_param_info> infos)
{
    plugin_ = plugin;
    pluginParams_ = params;
    infos_ = std::move(infos);
    layout_.controls = static_cast<uint32_t>(infos_.size());
    controls_ = std::vector<std::atomic<const float*>>(infos_.size());
    portValues_ = std::vector<std::atomic<float>>(infos_.size());
    for (std::atomic<float>& value : portValues_)
        value.store(kUnread, std::memory_order_relaxed);
    pendingEchoes_.assign(infos_.size(), PendingEchoes{});
    hostMoved_.assign(infos_.size(), 0);
    given_.assign(infos_.size(), kUnknown);
    events_.assign(infos_.size() + 1, clap_event_param_value{});
    eventCount_ = 0;
}

void PortRunner::connect(uint32_t port, void* data)
{
    if (port < PortLayout::kFirstControl)
        audio_[port] = static_cast<float*>(data);
    else if (layout_.isControl(port))
        controls_[port - PortLayout::kFirstControl].store(static_cast<const float*>(data), std::memory_order_relaxed);
    else if (layout_.isMeter(port))
        meters_[port - layout_.firstMeter()] = static_cast<float*>(data);
}

void PortRunner::activate(double sampleRate, uint32_t maxFrames)
{
    sampleRate_ = sampleRate > 0.0 ? sampleRate : 48000.0;
    maxFrames_ = maxFrames > 0 ? maxFrames : kDefaultMaxFrames;
    silence_.assign(maxFrames_, 0.0f);
    for (std::atomic<float>& value : portValues_)
        value.store(kUnread, std::memory_order_relaxed);
    for (PendingEchoes& pending : pendingEchoes_)
        pending.clear();
    std::fill(given_.begin(), given_.end(), kUnknown);
    std::fill(std::begin(readings_), std::end(readings_), kMeterFloorDb);
    fresh_ = true;
    steadyTime_ = 0;
}

void PortRunner::deactivate()
{
    if (clapProcessing_) {
        plugin_->stop_processing(plugin_);
        clapProcessing_ = false;
    }
}

int PortRunner::indexOf(clap_id id) const
{
    for (size_t i = 0; i < infos_.size(); ++i)
        if (infos_[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool PortRunner::EditSink::operator()(const clap_event_header& event) const
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return false;
    if (event.type == CLAP_EVENT_PARAM_VALUE && event.size >= sizeof(clap_event_param_value)) {
        const auto* value = reinterpret_cast<const clap_event_param_value*>(&event);
        // The host's control will come back with this value, some runs later; no change then.
        // An edit told in the same call as the host's change of that control was the plug-in's
        // before the host's value replaced it: its echo, when it comes, is a change again.
        if (const int index = runner.indexOf(value->param_id);
            index >= 0 && !runner.hostMoved_[static_cast<size_t>(index)])
            runner.pendingEchoes_[static_cast<size_t>(index)].add(static_cast<float>(value->value));
        return runner.edits_.push({EditEvent::Value, value->param_id, value->value});
    }
    if ((event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event.type == CLAP_EVENT_PARAM_GESTURE_END) &&
        event.size >= sizeof(clap_event_param_gesture)) {
        const auto* gesture = reinterpret_cast<const clap_event_param_gesture*>(&event);
        return runner.edits_.push(
            {event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? EditEvent::GestureBegin : EditEvent::GestureEnd,
             gesture->param_id, 0.0});
    }
    return false;
}

// A change is the port moving since the last run, not the port differing from the plug-in: a
// host that never echoes an edit leaves the plug-in on it. Compared as the host's floats: a
// value the editor set comes back from the host's control rounded to a float.
void PortRunner::gatherChangedControls()
{
    eventCount_ = 0;
    for (size_t i = 0; i < infos_.size(); ++i) {
        const clap_param_info& info = infos_[i];
        const double given = given_[i];
        given_[i] = kUnknown;
        const float* port = controls_[i].load(std::memory_order_relaxed);
        const float held = port ? *port : std::numeric_limits<float>::quiet_NaN();
        const double value = std::clamp(static_cast<double>(held), info.min_value, info.max_value);
        const auto read = static_cast<float>(value);
        bool moved = false;
        if (!std::isnan(held) && read != portValues_[i].load(std::memory_order_relaxed)) {
            portValues_[i].store(read, std::memory_order_relaxed);
            moved = !pendingEchoes_[i].takeEcho(read);
        }
        if (moved) {
            // The host took the control over: echoes still under way are older than its value,
            // and each that comes now is a move of the host's control like any other.
            pendingEchoes_[i].clear();
            hostMoved_[i] = 1;
            events_[eventCount_++] = valueEvent(info, value);
        } else if (!std::isnan(given)) {
            // The host's control stays as it was: the state's value stands beside it.
            events_[eventCount_++] = valueEvent(info, given);
        }
    }
}

void PortRunner::handValuesOver()
{
    if (pluginParams_)
        pluginParams_->flush(plugin_, inputList_.list(), outputList_.list());
    eventsHandedOver();
}

void PortRunner::eventsHandedOver()
{
    eventCount_ = 0;
    std::fill(hostMoved_.begin(), hostMoved_.end(), 0);
}

void PortRunner::flushWhileInactive(clap_id id, double value)
{
    const int index = indexOf(id);
    if (!plugin_ || index < 0)
        return;
    const clap_param_info& info = infos_[static_cast<size_t>(index)];
    if (std::isnan(value))
        return;
    events_[0] = valueEvent(info, std::clamp(value, info.min_value, info.max_value));
    eventCount_ = 1;
    handValuesOver();
}

void PortRunner::flushChangedControlsWhileInactive()
{
    if (!plugin_)
        return;
    gatherChangedControls();
    if (eventCount_ > 0)
        handValuesOver();
}

void PortRunner::takeControlsAsHeld()
{
    for (size_t i = 0; i < infos_.size(); ++i) {
        // Echoes under way belong to the values before the state.
        pendingEchoes_[i].clear();
        const float* port = controls_[i].load(std::memory_order_relaxed);
        if (port && !std::isnan(*port))
            portValues_[i].store(
                static_cast<float>(std::clamp(static_cast<double>(*port), infos_[i].min_value, infos_[i].max_value)),
                std::memory_order_relaxed);
    }
}

std::vector<PortRunner::Pending> PortRunner::pendingControls() const
{
    std::vector<Pending> pending;
    for (size_t i = 0; i < infos_.size(); ++i) {
        const float* port = controls_[i].load(std::memory_order_relaxed);
        if (!port)
            continue;
        const float held = *port;
        if (std::isnan(held))
            continue;
        const double value = std::clamp(static_cast<double>(held), infos_[i].min_value, infos_[i].max_value);
        if (static_cast<float>(value) != portValues_[i].load(std::memory_order_relaxed))
            pending.push_back({static_cast<uint32_t>(i), value});
    }
    return pending;
}

void PortRunner::giveAtNextRun(uint32_t index, double value)
{
    if (index < given_.size() && !std::isnan(value))
        given_[index] = std::clamp(value, infos_[index].min_value, infos_[index].max_value);
}

void PortRunner::run(uint32_t frames)
{
    if (!plugin_)
        return;
    gatherChangedControls();
    float* const outL = audio_[PortLayout::kOutLeft];
    float* const outR = audio_[PortLayout::kOutRight];
    // Before the first process call, so the effect starts at them (a flush, not a glide).
    if (fresh_ || frames == 0 || !outL || !outR) {
        handValuesOver();
        if (frames == 0 || !outL || !outR) {
            for (uint32_t m = 0; m < PortLayout::kMeterCount; ++m)
                if (meters_[m])
                    *meters_[m] = readings_[m];
            return;
        }
    }
    if (!clapProcessing_) {
        if (!plugin_->start_processing(plugin_))
            return;
        clapProcessing_ = true;
    }

    // The input is read before the first piece: in place, the output overwrites it.
    const float* in[2] = {audio_[PortLayout::kInLeft], audio_[PortLayout::kInRight]};
    const float peaksIn[2] = {peakOf(in[0], frames), peakOf(in[1], frames)};

    float* inPointers[2];
    float* outPointers[2];
    clap_audio_buffer input{};
    input.data32 = inPointers;
    input.channel_count = 2;
    clap_audio_buffer output{};
    output.data32 = outPointers;
    output.channel_count = 2;
    for (uint32_t pos = 0; pos < frames;) {
        const uint32_t length = std::min(frames - pos, maxFrames_);
        for (int c = 0; c < 2; ++c)
            inPointers[c] = in[c] ? const_cast<float*>(in[c]) + pos : silence_.data();
        outPointers[0] = outL + pos;
        outPointers[1] = outR + pos;
        clap_process call{};
        call.steady_time = steadyTime_;
        call.frames_count = length;
        call.transport = nullptr;
        call.audio_inputs = &input;
        call.audio_inputs_count = 1;
        call.audio_outputs = &output;
        call.audio_outputs_count = 1;
        call.in_events = inputList_.list();
        call.out_events = outputList_.list();
        plugin_->process(plugin_, &call);
        eventsHandedOver(); // the changes belong to the first piece only
        steadyTime_ += length;
        pos += length;
    }
    fresh_ = false;

    const float peaks[PortLayout::kMeterCount] = {peaksIn[0], peaksIn[1], peakOf(outL, frames), peakOf(outR, frames)};
    const float fall = kMeterFallDbPerSecond * static_cast<float>(frames / sampleRate_);
    for (uint32_t m = 0; m < PortLayout::kMeterCount; ++m) {
        const float level = peaks[m] > 0.0f ? 20.0f * std::log10(peaks[m]) : kMeterFloorDb;
        readings_[m] = std::clamp(std::max(level, readings_[m] - fall), kMeterFloorDb, kMeterCeilingDb);
        if (meters_[m])
            *meters_[m] = readings_[m];
    }
}

} // namespace vel::lv2
