#pragma once
#include <lv2/ui/ui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vel/hosting/lv2_plugin.h"
#include "vel/platform/dynamic_library.h"

namespace vel::hosting {

// A plug-in's X11 UI embedded in a window of the host's, as an LV2 host embeds one: the UI's
// binary loaded and its descriptor found by URI, instantiated with ui:parent (the host's
// window), instance-access (the running instance's handle), ui:resize, ui:touch, ui:portMap,
// the URID map and ui:idleInterface, then driven by idle calls on the thread that made it.
// Values the UI writes reach the plug-in's control ports at its next run; control values the
// host holds that the UI has not seen reach it through port_event (control outputs only when
// the UI asks for them with ui:portNotification). The UI is loaded here rather than through
// suil: an X11 UI in an X11 window is suil's case without any wrapping, so suil would add a
// library and nothing else.
class Lv2Ui {
public:
    // [main-thread] Opens the first ui:X11UI the bundle names for the plug-in, as a child of
    // parent (an X11 window id). Null with a one-line reason when it has none, needs a feature
    // this host lacks, or refuses.
    static std::unique_ptr<Lv2Ui> open(Lv2Plugin& plugin, uintptr_t parent, std::string& error);
    ~Lv2Ui();
    Lv2Ui(const Lv2Ui&) = delete;
    Lv2Ui& operator=(const Lv2Ui&) = delete;

    // [main-thread] One tick of the host: port events for what changed, then the UI's idle.
    // False once the UI has asked to be closed.
    bool idle();

    const std::string& uri() const { return uri_; }
    uintptr_t widget() const { return reinterpret_cast<uintptr_t>(widget_); }
    // What the UI asked of the host, in order.
    const std::vector<std::pair<int, int>>& resizeRequests() const { return resizes_; }
    uint64_t writes() const { return writes_; }
    uint64_t touches() const { return touches_; }

private:
    explicit Lv2Ui(Lv2Plugin& plugin) : plugin_(plugin) {}
    void sendPortEvents();
    static void writeFromUi(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                            const void* buffer);
    static int resizeFromUi(LV2UI_Feature_Handle handle, int width, int height);
    static void touchFromUi(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed);
    static uint32_t portIndexOf(LV2UI_Feature_Handle handle, const char* symbol);

    Lv2Plugin& plugin_;
    std::string uri_;
    std::unique_ptr<platform::DynamicLibrary> library_;
    const LV2UI_Descriptor* descriptor_ = nullptr;
    LV2UI_Handle handle_ = nullptr;
    LV2UI_Widget widget_ = nullptr;
    const LV2UI_Idle_Interface* idleInterface_ = nullptr;
    std::vector<float> seen_;     // a port's value as the UI knows it; NaN: never sent
    std::vector<bool> notified_;  // the ports the UI gets port events for
    std::vector<std::pair<int, int>> resizes_;
    uint64_t writes_ = 0, touches_ = 0;

    LV2UI_Resize resize_{};
    LV2UI_Touch touch_{};
    LV2UI_Port_Map portMap_{};
    std::vector<LV2_Feature> features_;
    std::vector<const LV2_Feature*> featureList_;
};

} // namespace vel::hosting
