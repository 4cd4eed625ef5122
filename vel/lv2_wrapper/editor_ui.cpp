#include "vel/lv2_wrapper/editor_ui.h"

#include <lv2/instance-access/instance-access.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "vel/clap/guard.h"
#include "vel/lv2_wrapper/features.h"
#include "vel/platform/child_windows.h"

namespace vel::lv2 {
namespace {

EditorUi* self(LV2UI_Handle handle) { return static_cast<EditorUi*>(handle); }

// ---- The UI descriptor's callbacks -----------------------------------------------------------

// [main-thread]
LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    return EditorUi::create(write, controller, widget, features);
}
void cleanup(LV2UI_Handle ui) { delete self(ui); } // [main-thread]
// [main-thread]
void portEvent(LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    self(ui)->portEvent(port, size, format, buffer);
}
int idle(LV2UI_Handle ui) { return self(ui)->idle(); } // [main-thread]

const LV2UI_Idle_Interface kIdleInterface = {guard<&idle, 1>};

// [thread-safe]
const void* extensionData(const char* uri)
{
    if (uri && std::strcmp(uri, LV2_UI__idleInterface) == 0)
        return &kIdleInterface;
    return nullptr;
}

} // namespace

void fillUiDescriptor(LV2UI_Descriptor& d)
{
    d.instantiate = guard<&instantiate, nullptr>;
    d.cleanup = guard<&cleanup>;
    d.port_event = guard<&lv2::portEvent>;
    d.extension_data = guard<&extensionData, nullptr>;
}

EditorUi::EditorUi(Instance& instance, LV2UI_Write_Function write, LV2UI_Controller controller)
    : instance_(instance),
      write_(write),
      controller_(controller),
      hostValues_(instance.runner().params().size(), std::numeric_limits<float>::quiet_NaN())
{}

EditorUi* EditorUi::create(LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                           const LV2_Feature* const* features)
{
    const uintptr_t parent = reinterpret_cast<uintptr_t>(findFeature(features, LV2_UI__parent));
    if (!parent)
        return nullptr;
    std::unique_ptr<EditorUi> ui(createUnplaced(write, controller, features));
    if (!ui)
        return nullptr;
    ui->resize_ = static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize));
    if (!ui->place(parent))
        return nullptr;
    if (widget)
        *widget = reinterpret_cast<LV2UI_Widget>(platform::topChildWindow(parent));
    return ui.release();
}

EditorUi* EditorUi::createUnplaced(LV2UI_Write_Function write, LV2UI_Controller controller,
                                   const LV2_Feature* const* features)
{
    auto* instance = static_cast<Instance*>(const_cast<void*>(findFeature(features, LV2_INSTANCE_ACCESS_URI)));
    if (!instance || !instance->gui() || instance->hasUi())
        return nullptr;
    std::unique_ptr<EditorUi> ui(new EditorUi(*instance, write, controller));
    ui->touch_ = static_cast<const LV2UI_Touch*>(findFeature(features, LV2_UI__touch));
    if (!ui->makeEditor())
        return nullptr;
    return ui.release();
}

bool EditorUi::makeEditor()
{
    const clap_plugin* plugin = instance_.plugin();
    const clap_plugin_gui* gui = instance_.gui();
    if (!gui->is_api_supported(plugin, CLAP_WINDOW_API_X11, false) || !gui->create(plugin, CLAP_WINDOW_API_X11, false))
        return false;
    created_ = true;
    instance_.attachUi(this);
    // Until the host says otherwise, its controls hold what the plug-in holds: the last run
    // brought them.
    const auto& params = instance_.runner().params();
    for (size_t i = 0; i < params.size(); ++i) {
        double value = 0.0;
        if (instance_.params() && instance_.params()->get_value(plugin, params[i].id, &value))
            hostValues_[i] = static_cast<float>(value);
    }
    return true;
}

bool EditorUi::editorSize(uint32_t& width, uint32_t& height) const
{
    return created_ && instance_.gui()->get_size(instance_.plugin(), &width, &height);
}

bool EditorUi::place(uintptr_t parent)
{
    if (!created_ && !makeEditor())
        return false;
    const clap_plugin* plugin = instance_.plugin();
    const clap_plugin_gui* gui = instance_.gui();
    clap_window window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = static_cast<clap_xwnd>(parent);
    if (!gui->set_parent(plugin, &window))
        return false;
    uint32_t width = 0, height = 0;
    if (resize_ && gui->get_size(plugin, &width, &height))
        resize_->ui_resize(resize_->handle, static_cast<int>(width), static_cast<int>(height));
    gui->show(plugin);
    return true;
}

void EditorUi::unplace()
{
    if (created_)
        instance_.gui()->destroy(instance_.plugin());
    created_ = false;
}

EditorUi::~EditorUi()
{
    if (created_)
        instance_.gui()->destroy(instance_.plugin());
    instance_.detachUi(this);
}

bool EditorUi::requestResize(uint32_t width, uint32_t height)
{
    return resize_ && resize_->ui_resize(resize_->handle, static_cast<int>(width), static_cast<int>(height)) == 0;
}

int EditorUi::portOf(clap_id id) const
{
    const auto& params = instance_.runner().params();
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void EditorUi::writeValue(clap_id id, double value)
{
    const int index = portOf(id);
    if (index < 0 || !write_)
        return;
    const float sent = static_cast<float>(value);
    hostValues_[static_cast<size_t>(index)] = sent;
    write_(controller_, PortLayout::kFirstControl + static_cast<uint32_t>(index), sizeof sent, 0, &sent);
}

void EditorUi::touch(clap_id id, bool grabbed)
{
    const int index = portOf(id);
    if (index >= 0 && touch_ && touch_->touch)
        touch_->touch(touch_->handle, PortLayout::kFirstControl + static_cast<uint32_t>(index), grabbed);
}

void EditorUi::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    const PortLayout& layout = instance_.runner().layout();
    if (format != 0 || size != sizeof(float) || !buffer || !layout.isControl(port))
        return;
    const float value = *static_cast<const float*>(buffer);
    const size_t index = port - PortLayout::kFirstControl;
    hostValues_[index] = value;
    // While the plug-in runs, the value reaches it in the next run; while it does not, now, so
    // the editor shows it.
    if (!instance_.active())
        instance_.setWhileInactive(instance_.runner().params()[index].id, value);
}

int EditorUi::idle()
{
    instance_.serviceMainThread();
    instance_.fireTimers();
    EditEvent edit;
    while (instance_.edits().pop(edit)) {
        switch (edit.kind) {
        case EditEvent::GestureBegin:
            touch(edit.paramId, true);
            break;
        case EditEvent::Value:
            writeValue(edit.paramId, edit.value);
            break;
        case EditEvent::GestureEnd:
            touch(edit.paramId, false);
            break;
        }
    }
    // Values the plug-in changed itself (undo, A/B, a preset): the host's controls follow.
    if (instance_.takeValuesChanged() && instance_.params()) {
        const auto& params = instance_.runner().params();
        for (size_t i = 0; i < params.size(); ++i) {
            double value = 0.0;
            if (instance_.params()->get_value(instance_.plugin(), params[i].id, &value) &&
                static_cast<float>(value) != hostValues_[i])
                writeValue(params[i].id, value);
        }
    }
    return 0;
}

} // namespace vel::lv2
