// The audio processor's face: the set-up, the processing state and the blocks, which the
// process adapter turns into the plug-in's process calls.
#include "vel/vst3_wrapper/wrapper.h"

#include <cmath>

#include "vel/clap/guard.h"

namespace vel::vst3 {

tresult Wrapper::canProcessSampleSize(int32 size)
{
    return guarded<tresult>(kInternalError,
                            [&]() -> tresult { return size == kSample32 ? kResultTrue : kResultFalse; });
}

uint32 Wrapper::getLatencySamples()
{
    return guarded<uint32>(0, [&] {
        reportedLatency_ = plugin_ && latency_ ? latency_->get(plugin_) : 0;
        return reportedLatency_;
    });
}

uint32 Wrapper::getTailSamples()
{
    return guarded<uint32>(kNoTail, [&] {
        const uint32_t tail = plugin_ && tail_ ? tail_->get(plugin_) : 0;
        // CLAP's endless tail begins at INT32_MAX, VST3's is the largest number.
        return tail >= static_cast<uint32_t>(INT32_MAX) ? kInfiniteTail : tail;
    });
}

uint32 Wrapper::getProcessContextRequirements()
{
    return guarded<uint32>(0u, [&]() -> uint32 {
        return IProcessContextRequirements::kNeedProjectTimeMusic | IProcessContextRequirements::kNeedBarPositionMusic |
               IProcessContextRequirements::kNeedCycleMusic | IProcessContextRequirements::kNeedTempo |
               IProcessContextRequirements::kNeedTimeSignature | IProcessContextRequirements::kNeedTransportState;
    });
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
        if (!state) {
            adapter_.stopProcessing();
            releaseBlocksTurn();
        }
        processing_.store(state != 0);
        return kResultOk;
    });
}

tresult Wrapper::process(ProcessData& data)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!plugin_ || !active_)
            return kNotInitialized;
        if (data.symbolicSampleSize != kSample32)
            return kResultFalse;
        // Some hosts process without announcing it.
        if (!processing_.load(std::memory_order_relaxed))
            processing_.store(true, std::memory_order_relaxed);
        if (turn_.load(std::memory_order_acquire) != kBlocks) {
            int nobody = kNobody;
            if (!turn_.compare_exchange_strong(nobody, kBlocks, std::memory_order_acq_rel))
                return adapter_.passOver(data); // the main thread is flushing the plug-in
        }
        return adapter_.process(data);
    });
}

} // namespace vel::vst3
