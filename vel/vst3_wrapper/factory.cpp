#include "vel/vst3_wrapper/factory.h"

#include <cstring>
#include <memory>

#include "vel/clap/guard.h"
#include "vel/platform/own_module.h"
#include "vel/vst3/class_id.h"
#include "vel/vst3/text16.h"
#include "vel/vst3_wrapper/wrapper.h"

namespace vel::vst3 {
namespace {

// CLAP features with a VST3 sub-category; the channel layouts ("stereo") are no kind of effect.
struct FeatureCategory {
    const char* feature;
    const char* category;
};
constexpr FeatureCategory kCategories[] = {
    {"audio-effect", "Fx"},
    {"instrument", "Instrument"},
    {"note-effect", "Fx"},
    {"analyzer", "Analyzer"},
    {"utility", "Tools"},
    {"delay", "Delay"},
    {"reverb", "Reverb"},
    {"distortion", "Distortion"},
    {"equalizer", "EQ"},
    {"filter", "Filter"},
    {"compressor", "Dynamics"},
    {"limiter", "Dynamics"},
    {"expander", "Dynamics"},
    {"gate", "Dynamics"},
    {"transient-shaper", "Dynamics"},
    {"chorus", "Modulation"},
    {"flanger", "Modulation"},
    {"phaser", "Modulation"},
    {"tremolo", "Modulation"},
    {"pitch-correction", "Pitch Shift"},
    {"pitch-shifter", "Pitch Shift"},
    {"restoration", "Restoration"},
    {"synthesizer", "Synth"},
    {"sampler", "Sampler"},
    {"drum", "Drum"},
    {"surround", "Spatial"},
    {"ambisonic", "Spatial"},
};

} // namespace

std::string subCategoriesFor(const char* const* features)
{
    std::string joined;
    for (const char* const* f = features; f && *f; ++f)
        for (const FeatureCategory& entry : kCategories) {
            if (std::strcmp(*f, entry.feature) != 0)
                continue;
            const std::string category = entry.category;
            bool present = false;
            for (size_t start = 0; start <= joined.size();) {
                const size_t bar = joined.find('|', start);
                const size_t end = bar == std::string::npos ? joined.size() : bar;
                present |= !joined.empty() && joined.compare(start, end - start, category) == 0;
                start = end + 1;
            }
            if (!present)
                joined += (joined.empty() ? "" : "|") + category;
        }
    return joined.empty() ? "Fx" : joined;
}

tresult Factory::queryInterface(const TUID iid, void** obj)
{
    return guarded<tresult>(kNoInterface, [&]() -> tresult {
        if (!obj)
            return kInvalidArgument;
        if (FUnknown::iid.equals(iid) || IPluginFactory::iid.equals(iid) || IPluginFactory2::iid.equals(iid) ||
            IPluginFactory3::iid.equals(iid)) {
            *obj = static_cast<IPluginFactory3*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    });
}

const clap_plugin_descriptor* Factory::descriptor(int32 index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= clap_->get_plugin_count(clap_))
        return nullptr;
    const clap_plugin_descriptor* d = clap_->get_plugin_descriptor(clap_, static_cast<uint32_t>(index));
    return d && d->id && d->name ? d : nullptr;
}

tresult Factory::getFactoryInfo(PFactoryInfo* info)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!info)
            return kInvalidArgument;
        *info = PFactoryInfo{};
        const clap_plugin_descriptor* d = descriptor(0);
        copyText(d && d->vendor ? d->vendor : "", info->vendor, sizeof info->vendor);
        copyText(d && d->url ? d->url : "", info->url, sizeof info->url);
        info->flags = PFactoryInfo::kUnicode;
        return kResultOk;
    });
}

int32 Factory::countClasses()
{
    return guarded<int32>(0, [&] { return static_cast<int32>(clap_->get_plugin_count(clap_)); });
}

// The fields every form of class information shares; the caller adds the rest.
template <typename Info> void fillClassInfo(Info& info, const clap_plugin_descriptor& d)
{
    info = Info{};
    std::memcpy(info.cid, classId(d.id).bytes, 16);
    info.cardinality = PClassInfo::kManyInstances;
    copyText(kVstAudioEffectClass, info.category, sizeof info.category);
}

template <typename Info, typename Fill> tresult Factory::classInfo(int32 index, Info* info, Fill fill) const
{
    return guarded<tresult>(kInternalError, [&] {
        const clap_plugin_descriptor* d = descriptor(index);
        if (!d || !info)
            return kInvalidArgument;
        fillClassInfo(*info, *d);
        fill(*info, *d);
        return kResultOk;
    });
}

tresult Factory::getClassInfo(int32 index, PClassInfo* info)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult {
        return classInfo(index, info, [](PClassInfo& i, const clap_plugin_descriptor& d) {
            copyText(d.name, i.name, sizeof i.name);
        });
    });
}

tresult Factory::getClassInfo2(int32 index, PClassInfo2* info)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult {
        return classInfo(index, info, [](PClassInfo2& i, const clap_plugin_descriptor& d) {
            copyText(d.name, i.name, sizeof i.name);
            i.classFlags = 0; // one object that is its own controller cannot be distributed
            copyText(subCategoriesFor(d.features).c_str(), i.subCategories, sizeof i.subCategories);
            copyText(d.vendor ? d.vendor : "", i.vendor, sizeof i.vendor);
            copyText(d.version ? d.version : "", i.version, sizeof i.version);
            copyText(kVstVersionString, i.sdkVersion, sizeof i.sdkVersion);
        });
    });
}

tresult Factory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult {
        return classInfo(index, info, [](PClassInfoW& i, const clap_plugin_descriptor& d) {
            toUtf16(d.name, i.name, PClassInfo::kNameSize);
            i.classFlags = 0;
            copyText(subCategoriesFor(d.features).c_str(), i.subCategories, sizeof i.subCategories);
            toUtf16(d.vendor ? d.vendor : "", i.vendor, PClassInfo2::kVendorSize);
            toUtf16(d.version ? d.version : "", i.version, PClassInfo2::kVersionSize);
            toUtf16(kVstVersionString, i.sdkVersion, PClassInfo2::kVersionSize);
        });
    });
}

tresult Factory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!obj)
            return kInvalidArgument;
        *obj = nullptr;
        if (!cid || !iid)
            return kInvalidArgument;
        const int32 count = countClasses();
        for (int32 i = 0; i < count; ++i) {
            const clap_plugin_descriptor* d = descriptor(i);
            if (!d || !classId(d->id).equals(cid))
                continue;
            auto* wrapper = new Wrapper(clap_, d, hostContext_);
            const tresult result = wrapper->queryInterface(iid, obj);
            wrapper->release(); // the caller's reference, if any, keeps it
            return result;
        }
        return kInvalidArgument;
    });
}

Factory::~Factory()
{
    if (hostContext_)
        hostContext_->release();
}

tresult Factory::setHostContext(FUnknown* context)
{
    return guarded<tresult>(kInternalError, [&] {
        if (context)
            context->addRef();
        if (hostContext_)
            hostContext_->release();
        hostContext_ = context;
        return kResultOk;
    });
}

// ---- The module ------------------------------------------------------------------------------

namespace {

struct Module {
    const clap_plugin_entry* entry = nullptr;
    bool entryInitialised = false;
    std::unique_ptr<Factory> factory;
    int enterCount = 0;
};
Module& module()
{
    static Module m;
    return m;
}

bool openEntry()
{
    Module& m = module();
    if (m.entryInitialised)
        return true;
    m.entry = static_cast<const clap_plugin_entry*>(platform::ownModuleSymbol("clap_entry"));
    if (!m.entry || !clap_version_is_compatible(m.entry->clap_version))
        return false;
    const std::string path = platform::ownModulePath();
    if (!m.entry->init(path.c_str()))
        return false;
    m.entryInitialised = true;
    const auto* clapFactory = static_cast<const clap_plugin_factory*>(m.entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (clapFactory)
        m.factory = std::make_unique<Factory>(clapFactory);
    return true;
}

} // namespace

IPluginFactory* moduleFactory()
{
    return guarded<IPluginFactory*>(nullptr, []() -> IPluginFactory* {
        if (!openEntry())
            return nullptr;
        Module& m = module();
        if (m.factory)
            m.factory->addRef(); // the caller releases it
        return m.factory.get();
    });
}

bool moduleEnter()
{
    return guarded<bool>(false, [] {
        ++module().enterCount;
        return true;
    });
}

bool moduleExit()
{
    return guarded<bool>(false, [] {
        Module& m = module();
        if (m.enterCount > 0 && --m.enterCount > 0)
            return true;
        // Instances must be gone by now; the factory and the entry go with the module.
        m.factory.reset();
        if (m.entryInitialised) {
            m.entry->deinit();
            m.entryInitialised = false;
        }
        return true;
    });
}

} // namespace vel::vst3
