// The module's VST3 entry points beside clap_entry; linked into the plug-in module itself.
#include "vel/vst3_wrapper/factory.h"

#if defined(_WIN32)
#define VEL_VST3_EXPORT extern "C" __declspec(dllexport)
#else
#define VEL_VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// [main-thread]
VEL_VST3_EXPORT vel::vst3::IPluginFactory* VST3_API GetPluginFactory() { return vel::vst3::moduleFactory(); }

#if defined(_WIN32)
VEL_VST3_EXPORT bool InitDll() { return vel::vst3::moduleEnter(); }
VEL_VST3_EXPORT bool ExitDll() { return vel::vst3::moduleExit(); }
#else
VEL_VST3_EXPORT bool ModuleEntry(void*) { return vel::vst3::moduleEnter(); }
VEL_VST3_EXPORT bool ModuleExit() { return vel::vst3::moduleExit(); }
#endif
