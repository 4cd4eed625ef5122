// The VST3 factory over the CLAP plug-in factory of the module's own clap_entry: one class per
// CLAP descriptor, its information taken from the descriptor alone.
#pragma once

#include <string>

#include "vel/clap/clap.h"
#include "vel/vst3/vst3.h"

namespace vel::vst3 {

// The VST3 sub-categories for a descriptor's features, joined by "|" ("Fx|Tools"). [main-thread]
std::string subCategoriesFor(const char* const* features);

class Factory final : public IPluginFactory3 {
public:
    explicit Factory(const clap_plugin_factory* clapFactory) : clap_(clapFactory) {}
    ~Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    // FUnknown [thread-safe]; the factory lives as long as the module.
    tresult VST3_API queryInterface(const TUID iid, void** obj) override;
    uint32 VST3_API addRef() override { return 1; }
    uint32 VST3_API release() override { return 1; }

    // [main-thread]
    tresult VST3_API getFactoryInfo(PFactoryInfo* info) override;
    int32 VST3_API countClasses() override;
    tresult VST3_API getClassInfo(int32 index, PClassInfo* info) override;
    tresult VST3_API createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult VST3_API getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult VST3_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult VST3_API setHostContext(FUnknown* context) override;

private:
    const clap_plugin_descriptor* descriptor(int32 index) const;
    template <typename Info, typename Fill> tresult classInfo(int32 index, Info* info, Fill fill) const;
    const clap_plugin_factory* clap_;
    FUnknown* hostContext_ = nullptr; // handed to every instance made after it came
};

// [main-thread] The module's factory, made on first use from its own clap_entry (initialised
// once); null when the module has no usable entry.
IPluginFactory* moduleFactory();
// [main-thread] The module's load and unload hooks (ModuleEntry/ModuleExit, InitDll/ExitDll).
bool moduleEnter();
bool moduleExit();

} // namespace vel::vst3
