// The host's IComponentHandler for the tests: every call in order, with the thread it came on.
#pragma once

#include <thread>
#include <vector>

#include "vel/hosting/vst3_host_objects.h"

namespace vel::testing {

class RecordingHandler final : public hosting::HostObject<vst3::IComponentHandler> {
public:
    struct Call {
        char kind; // 'b'egin, 'p'erform, 'e'nd, 'r'estart (id holds the flags)
        vst3::ParamID id;
        vst3::ParamValue value;
        std::thread::id thread;
    };
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override
    {
        *obj = vst3::FUnknown::iid.equals(iid) || vst3::IComponentHandler::iid.equals(iid) ? this : nullptr;
        return *obj ? vst3::kResultOk : vst3::kNoInterface;
    }
    vst3::tresult VST3_API beginEdit(vst3::ParamID id) override { return record('b', id, 0); }
    vst3::tresult VST3_API performEdit(vst3::ParamID id, vst3::ParamValue v) override { return record('p', id, v); }
    vst3::tresult VST3_API endEdit(vst3::ParamID id) override { return record('e', id, 0); }
    vst3::tresult VST3_API restartComponent(vst3::int32 flags) override
    {
        return record('r', static_cast<vst3::ParamID>(flags), 0);
    }
    std::vector<Call> calls;

private:
    vst3::tresult record(char kind, vst3::ParamID id, vst3::ParamValue v)
    {
        calls.push_back({kind, id, v, std::this_thread::get_id()});
        return vst3::kResultOk;
    }
};

} // namespace vel::testing
