// The edit controller: the plug-in's parameters, their texts and values, as a host sees them.
#include "vel/vst3_wrapper/wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vel/clap/guard.h"
#include "vel/vst3/param_mapping.h"
#include "vel/vst3/text16.h"
#include "vel/vst3_wrapper/plug_view.h"

namespace vel::vst3 {

// ---- IEditController -------------------------------------------------------------------------

int32 Wrapper::getParameterCount()
{
    return guarded<int32>(0, [&]() -> int32 { return static_cast<int32>(paramTable_.size()); });
}

tresult Wrapper::getParameterInfo(int32 index, ParameterInfo& out)
{
    return guarded<tresult>(kInternalError, [&] {
        if (index < 0 || static_cast<size_t>(index) >= paramTable_.size())
            return kInvalidArgument;
        const clap_param_info& info = paramTable_[static_cast<size_t>(index)];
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
        const clap_param_info* info = paramTable_.find(id);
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
        const clap_param_info* info = paramTable_.find(id);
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
    return guarded<ParamValue>(0.0, [&]() -> ParamValue {
        const clap_param_info* info = paramTable_.find(id);
        return info ? toPlain(*info, normalized) : normalized;
    });
}

ParamValue Wrapper::plainParamToNormalized(ParamID id, ParamValue plain)
{
    return guarded<ParamValue>(0.0, [&]() -> ParamValue {
        const clap_param_info* info = paramTable_.find(id);
        return info ? toNormalized(*info, plain) : plain;
    });
}

ParamValue Wrapper::getParamNormalized(ParamID id)
{
    return guarded<ParamValue>(0.0, [&] {
        const clap_param_info* info = paramTable_.find(id);
        if (info) {
            const double waiting = hostValues_.waiting(paramTable_.indexOf(*info));
            // A step reads back as the step it selects, the value the plug-in will play.
            if (!std::isnan(waiting))
                return stepCountOf(*info) > 0 ? toNormalized(*info, toPlain(*info, waiting)) : waiting;
        }
        double plain = 0.0;
        if (!info || !params_ || !params_->get_value(plugin_, id, &plain))
            return 0.0;
        return toNormalized(*info, plain);
    });
}

bool Wrapper::flushOnMainThread()
{
    if (!params_)
        return false;
    if (!active_) { // no block comes while inactive
        adapter_.flush();
        return true;
    }
    int nobody = kNobody;
    if (!turn_.compare_exchange_strong(nobody, kMainThread, std::memory_order_acq_rel))
        return false;
    adapter_.flush();
    turn_.store(kNobody, std::memory_order_release);
    return true;
}

tresult Wrapper::setParamNormalized(ParamID id, ParamValue value)
{
    return guarded<tresult>(kInternalError, [&] {
        const clap_param_info* info = paramTable_.find(id);
        if (!info || std::isnan(value))
            return kInvalidArgument;
        // Read back at once; the plug-in gets it now when no block is being processed (inactive,
        // or active with no block since processing started), otherwise with the next block (a
        // host that also sends it through process only repeats it).
        hostValues_.set(paramTable_.indexOf(*info), value);
        flushOnMainThread();
        return kResultOk;
    });
}

tresult Wrapper::setComponentHandler(IComponentHandler* handler)
{
    return guarded<tresult>(kInternalError, [&] {
        if (handler == handler_)
            return kResultOk;
        if (handler)
            handler->addRef();
        if (handler_)
            handler_->release();
        handler_ = handler;
        return kResultOk;
    });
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

tresult Wrapper::setKnobMode(KnobMode)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return kResultFalse; });
}
tresult Wrapper::openHelp(TBool)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return kResultFalse; });
}
tresult Wrapper::openAboutBox(TBool)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return kResultFalse; });
}

} // namespace vel::vst3
