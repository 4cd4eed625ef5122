#include "vel/hosting/vst3_host_objects.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "vel/vst3/text16.h"

namespace vel::hosting {
using namespace vel::vst3;

namespace {
template <typename I> tresult answer(I* self, const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknown::iid.equals(iid) || I::iid.equals(iid)) {
        *obj = self;
        self->addRef();
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
} // namespace

tresult MemoryStream::queryInterface(const TUID iid, void** obj) { return answer<IBStream>(this, iid, obj); }

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    const size_t n = std::min(static_cast<size_t>(numBytes), bytes_.size() - std::min(pos_, bytes_.size()));
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    if (numBytesRead)
        *numBytesRead = static_cast<int32>(n);
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    if (pos_ > bytes_.size())
        bytes_.resize(pos_);
    bytes_.replace(pos_, std::min(bytes_.size() - pos_, static_cast<size_t>(numBytes)),
                   static_cast<const char*>(buffer), static_cast<size_t>(numBytes));
    pos_ += static_cast<size_t>(numBytes);
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = mode == IBStream::kIBSeekSet   ? 0
                 : mode == IBStream::kIBSeekCur ? static_cast<int64>(pos_)
                 : mode == IBStream::kIBSeekEnd ? static_cast<int64>(bytes_.size())
                                                : -1;
    if (base < 0 || base + pos < 0)
        return kInvalidArgument;
    pos_ = static_cast<size_t>(base + pos);
    if (result)
        *result = static_cast<int64>(pos_);
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = static_cast<int64>(pos_);
    return kResultOk;
}

tresult ParamValueQueue::queryInterface(const TUID iid, void** obj) { return answer<IParamValueQueue>(this, iid, obj); }

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || static_cast<size_t>(index) >= points_.size())
        return kInvalidArgument;
    sampleOffset = points_[static_cast<size_t>(index)].offset;
    value = points_[static_cast<size_t>(index)].value;
    return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    points_.push_back({sampleOffset, value});
    index = static_cast<int32>(points_.size() - 1);
    return kResultOk;
}

tresult ParameterChanges::queryInterface(const TUID iid, void** obj)
{
    return answer<IParameterChanges>(this, iid, obj);
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || static_cast<size_t>(index) >= queues_.size())
        return nullptr;
    return queues_[static_cast<size_t>(index)].get();
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (size_t i = 0; i < queues_.size(); ++i)
        if (queues_[i]->getParameterId() == id) {
            index = static_cast<int32>(i);
            return queues_[i].get();
        }
    queues_.push_back(std::make_unique<ParamValueQueue>(id));
    index = static_cast<int32>(queues_.size() - 1);
    return queues_.back().get();
}

void ParameterChanges::add(ParamID id, int32 offset, ParamValue normalized)
{
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    queue->addPoint(offset, normalized, index);
}

tresult HostRunLoop::queryInterface(const TUID iid, void** obj) { return answer<IRunLoop>(this, iid, obj); }

tresult HostRunLoop::registerEventHandler(IEventHandler* handler, FileDescriptor fd)
{
    if (!handler)
        return kInvalidArgument;
    handlers_.push_back({handler, fd});
    return kResultOk;
}

tresult HostRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    std::erase_if(handlers_, [&](const auto& h) { return h.first == handler; });
    return kResultOk;
}

tresult HostRunLoop::registerTimer(ITimerHandler* handler, TimerInterval ms)
{
    if (!handler)
        return kInvalidArgument;
    timers_.push_back({handler, ms});
    return kResultOk;
}

tresult HostRunLoop::unregisterTimer(ITimerHandler* handler)
{
    std::erase_if(timers_, [&](const Timer& t) { return t.handler == handler; });
    return kResultOk;
}

void HostRunLoop::fireTimers()
{
    const std::vector<Timer> due = timers_;
    for (const Timer& t : due)
        if (std::any_of(timers_.begin(), timers_.end(), [&](const Timer& still) { return still.handler == t.handler; }))
            t.handler->onTimer();
}

tresult HostPlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (loop_ && IRunLoop::iid.equals(iid))
        return loop_->queryInterface(iid, obj);
    return answer<IPlugFrame>(this, iid, obj);
}

tresult HostPlugFrame::resizeView(IPlugView* view, ViewRect* size)
{
    if (!view || !size)
        return kInvalidArgument;
    resizes_.push_back(*size);
    view->onSize(size);
    return kResultTrue;
}

tresult HostApplication::queryInterface(const TUID iid, void** obj)
{
    if (loop_ && IRunLoop::iid.equals(iid))
        return loop_->queryInterface(iid, obj);
    return answer<IHostApplication>(this, iid, obj);
}

tresult HostApplication::getName(String128 name)
{
    toUtf16("vel-host", name, 128);
    return kResultOk;
}

tresult HostApplication::createInstance(TUID, TUID, void** obj)
{
    if (obj)
        *obj = nullptr;
    return kNotImplemented;
}

} // namespace vel::hosting
