// The module's plug-ins as LV2 sees them: one entry for each plug-in of the CLAP factory of the
// module's own clap_entry, with its LV2 and UI descriptors and its URIs.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <string>

#include "vel/clap/clap.h"

namespace vel::lv2 {

struct PluginEntry {
    LV2_Descriptor lv2{};      // first, so that a descriptor the host hands back finds its entry
    LV2UI_Descriptor ui{};     // the X11 UI
    LV2UI_Descriptor gtk3Ui{}; // the same editor as a Gtk3 widget
    const clap_plugin_factory* factory = nullptr;
    const clap_plugin_descriptor* descriptor = nullptr;
    std::string uri, uiUri, gtk3UiUri, stateKey;

    static const PluginEntry& of(const LV2_Descriptor* d) { return *reinterpret_cast<const PluginEntry*>(d); }
};

// [main-thread] The entry at index, null past the last (or when the module has no usable
// clap_entry). Made on first use; entries live as long as the module.
const PluginEntry* moduleEntry(uint32_t index);

// The tables of the plug-in and of its editor, filled in by their own files.
// [main-thread] all three.
void fillPluginDescriptor(LV2_Descriptor& descriptor);
void fillUiDescriptor(LV2UI_Descriptor& descriptor);
void fillGtk3UiDescriptor(LV2UI_Descriptor& descriptor);

} // namespace vel::lv2
