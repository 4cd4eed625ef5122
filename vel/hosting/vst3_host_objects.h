// The host's side of the VST3 interfaces a plug-in calls back into or reads from: a memory
// stream, parameter-change lists, the host application. Shared by vel-host and the tests.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "vel/vst3/vst3.h"

namespace vel::hosting {

// Reference counting for host objects that live on the host's stack or inside other objects:
// the count is kept for the plug-in's sake, the owner decides the lifetime.
template <typename... Interfaces> class HostObject : public Interfaces... {
public:
    vst3::uint32 VST3_API addRef() override { return ++refs_; }
    vst3::uint32 VST3_API release() override { return --refs_; }
    vst3::uint32 references() const { return refs_; }

private:
    std::atomic<vst3::uint32> refs_{1};
};

// An IBStream over bytes in memory.
// [main-thread] every operation.
class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::tresult VST3_API read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
    vst3::tresult VST3_API write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
    vst3::tresult VST3_API seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
    vst3::tresult VST3_API tell(vst3::int64* pos) override;

    const std::string& bytes() const { return bytes_; }
    void rewind() { pos_ = 0; }

private:
    std::string bytes_;
    size_t pos_ = 0;
};

class ParamValueQueue final : public HostObject<vst3::IParamValueQueue> {
public:
    explicit ParamValueQueue(vst3::ParamID id) : id_(id) {}
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::ParamID VST3_API getParameterId() override { return id_; }
    vst3::int32 VST3_API getPointCount() override { return static_cast<vst3::int32>(points_.size()); }
    vst3::tresult VST3_API getPoint(vst3::int32 index, vst3::int32& sampleOffset, vst3::ParamValue& value) override;
    vst3::tresult VST3_API addPoint(vst3::int32 sampleOffset, vst3::ParamValue value, vst3::int32& index) override;

private:
    struct Point {
        vst3::int32 offset;
        vst3::ParamValue value;
    };
    vst3::ParamID id_;
    std::vector<Point> points_;
};

// The changes of one process call, one queue per parameter in the order first added.
class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
public:
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::int32 VST3_API getParameterCount() override { return static_cast<vst3::int32>(queues_.size()); }
    vst3::IParamValueQueue* VST3_API getParameterData(vst3::int32 index) override;
    vst3::IParamValueQueue* VST3_API addParameterData(const vst3::ParamID& id, vst3::int32& index) override;

    void add(vst3::ParamID id, vst3::int32 offset, vst3::ParamValue normalized);
    void clear() { queues_.clear(); }

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues_;
};

// The host's main loop as a Linux plug-in sees it: the timers it registered, fired by the host
// once per tick of its own.
class HostRunLoop final : public HostObject<vst3::IRunLoop> {
public:
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::tresult VST3_API registerEventHandler(vst3::IEventHandler* handler, vst3::FileDescriptor fd) override;
    vst3::tresult VST3_API unregisterEventHandler(vst3::IEventHandler* handler) override;
    vst3::tresult VST3_API registerTimer(vst3::ITimerHandler* handler, vst3::TimerInterval ms) override;
    vst3::tresult VST3_API unregisterTimer(vst3::ITimerHandler* handler) override;

    // [main-thread] Every registered timer once; a handler may unregister itself meanwhile.
    void fireTimers();
    struct Timer {
        vst3::ITimerHandler* handler;
        vst3::TimerInterval ms;
    };
    const std::vector<Timer>& timers() const { return timers_; }

private:
    std::vector<Timer> timers_;
    std::vector<std::pair<vst3::IEventHandler*, vst3::FileDescriptor>> handlers_;
};

// The frame around a plug-in's view: grants every resize the view asks for (and sizes the view
// to it, as hosts do inside resizeView), and offers the run loop.
// [main-thread] every operation.
class HostPlugFrame final : public HostObject<vst3::IPlugFrame> {
public:
    explicit HostPlugFrame(HostRunLoop* loop) : loop_(loop) {}
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::tresult VST3_API resizeView(vst3::IPlugView* view, vst3::ViewRect* size) override;
    const std::vector<vst3::ViewRect>& resizes() const { return resizes_; }

private:
    HostRunLoop* loop_;
    std::vector<vst3::ViewRect> resizes_;
};

// The host application a plug-in is initialised with; it may offer the host's run loop too, as
// some Linux hosts do, for a plug-in's timers while no editor is open.
// [main-thread] every operation.
class HostApplication final : public HostObject<vst3::IHostApplication> {
public:
    void offerRunLoop(HostRunLoop* loop) { loop_ = loop; }
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::tresult VST3_API getName(vst3::String128 name) override;
    vst3::tresult VST3_API createInstance(vst3::TUID cid, vst3::TUID iid, void** obj) override;

private:
    HostRunLoop* loop_ = nullptr;
};

} // namespace vel::hosting
