// The plug-in's own editor as an LV2 X11 UI: the CLAP editor embedded in the host's ui:parent,
// reaching the plug-in through instance-access. Its idle calls are the editor's timer ticks;
// the edits the plug-in hands out in its runs go to the host through the write function, and
// a host's own change of a control reaches the plug-in (the editor reads its store) through
// port_event. A host without instance-access gets no editor from here and shows its own
// controls.
#pragma once

#include <lv2/ui/ui.h>

#include <vector>

#include "vel/lv2_wrapper/instance.h"

namespace vel::lv2 {

class EditorUi final : private UiLink {
public:
    // [main-thread] Null when the host offers no parent or no instance-access, when the instance
    // has an editor open already, or when the editor cannot be made.
    static EditorUi* create(LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                            const LV2_Feature* const* features);
    // [main-thread] The same without a window yet, for a UI that has its window only later
    // (a toolkit widget): the editor exists, so its size is known; place puts it in a window.
    static EditorUi* createUnplaced(LV2UI_Write_Function write, LV2UI_Controller controller,
                                    const LV2_Feature* const* features);
    void setResize(const LV2UI_Resize* resize) { resize_ = resize; }
    bool editorSize(uint32_t& width, uint32_t& height) const;
    bool place(uintptr_t parent);
    // [main-thread] Before the window it is in goes: the editor ends; a later place makes it anew.
    void unplace();
    ~EditorUi();
    EditorUi(const EditorUi&) = delete;
    EditorUi& operator=(const EditorUi&) = delete;

    // [main-thread]
    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    int idle();

private:
    EditorUi(Instance& instance, LV2UI_Write_Function write, LV2UI_Controller controller);
    bool makeEditor();
    bool requestResize(uint32_t width, uint32_t height) override;
    void writeValue(clap_id id, double value);
    void touch(clap_id id, bool grabbed);
    int portOf(clap_id id) const;

    Instance& instance_;
    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    const LV2UI_Resize* resize_ = nullptr;
    const LV2UI_Touch* touch_ = nullptr;
    bool created_ = false;
    std::vector<float> hostValues_; // what the host's controls hold, as far as we know; NaN: unknown
};

} // namespace vel::lv2
