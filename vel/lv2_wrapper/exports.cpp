// The module's LV2 entry points beside clap_entry; linked into the plug-in module itself.
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include "vel/lv2_wrapper/module.h"

// [main-thread]
extern "C" __attribute__((visibility("default"))) const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    const vel::lv2::PluginEntry* entry = vel::lv2::moduleEntry(index);
    return entry ? &entry->lv2 : nullptr;
}

// [main-thread]
extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    const vel::lv2::PluginEntry* entry = vel::lv2::moduleEntry(index);
    return entry ? &entry->ui : nullptr;
}
