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
    // The X11 UIs of all plug-ins, then their Gtk3 UIs.
    uint32_t count = 0;
    while (vel::lv2::moduleEntry(count))
        ++count;
    if (index < count)
        return &vel::lv2::moduleEntry(index)->ui;
    const vel::lv2::PluginEntry* entry = vel::lv2::moduleEntry(index - count);
    return entry ? &entry->gtk3Ui : nullptr;
}
