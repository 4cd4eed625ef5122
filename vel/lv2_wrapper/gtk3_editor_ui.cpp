// The editor as an LV2 Gtk3 UI, for Gtk3 hosts that cannot embed an X11 UI: suil embeds one
// through a module of its own, and a host that points suil at a folder without its modules
// (Debian's Audacity 3.2) gets none and shows its plain controls. Here the UI is a Gtk widget
// with a native window of its own; once Gtk makes that window, the editor goes into it as it
// would into an X11 host's parent. Gtk is not linked: a host asking for a Gtk3 UI has it loaded,
// and the functions are found in the process (none found: no UI, the host shows its own).
// The widget's timer drives the editor, whether or not the host calls idle.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "vel/clap/guard.h"
#include "vel/lv2_wrapper/editor_ui.h"
#include "vel/lv2_wrapper/module.h"

namespace vel::lv2 {
namespace {

// The few Gtk, GDK and GLib calls used, as the C ABI has them.
struct Gtk {
    using Widget = void;
    void* (*drawingAreaNew)();
    void (*setSizeRequest)(void*, int, int);
    void* (*getWindow)(void*);
    unsigned long (*x11Xid)(void*);
    unsigned long (*connect)(void*, const char*, void (*)(), void*, void*, int);
    unsigned (*disconnectMatched)(void*, int, unsigned, unsigned, void*, void*, void*);
    unsigned (*timeoutAdd)(unsigned, int (*)(void*), void*);
    int (*sourceRemove)(unsigned);
    void* (*refSink)(void*);
    void (*unref)(void*);

    static const Gtk* find()
    {
        static const Gtk gtk = [] {
            Gtk g{};
            g.drawingAreaNew = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gtk_drawing_area_new"));
            g.setSizeRequest =
                reinterpret_cast<void (*)(void*, int, int)>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
            g.getWindow = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
            g.x11Xid = reinterpret_cast<unsigned long (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
            g.connect = reinterpret_cast<unsigned long (*)(void*, const char*, void (*)(), void*, void*, int)>(
                dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
            g.disconnectMatched = reinterpret_cast<unsigned (*)(void*, int, unsigned, unsigned, void*, void*, void*)>(
                dlsym(RTLD_DEFAULT, "g_signal_handlers_disconnect_matched"));
            g.timeoutAdd =
                reinterpret_cast<unsigned (*)(unsigned, int (*)(void*), void*)>(dlsym(RTLD_DEFAULT, "g_timeout_add"));
            g.sourceRemove = reinterpret_cast<int (*)(unsigned)>(dlsym(RTLD_DEFAULT, "g_source_remove"));
            g.refSink = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_ref_sink"));
            g.unref = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_unref"));
            return g;
        }();
        const bool complete = gtk.drawingAreaNew && gtk.setSizeRequest && gtk.getWindow && gtk.x11Xid && gtk.connect &&
                              gtk.disconnectMatched && gtk.timeoutAdd && gtk.sourceRemove && gtk.refSink && gtk.unref;
        return complete ? &gtk : nullptr;
    }
};

constexpr int kConnectAfter = 1;        // G_CONNECT_AFTER
constexpr int kMatchData = 1 << 4;      // G_SIGNAL_MATCH_DATA
constexpr unsigned kTickMs = 1000 / 30; // the rate suil gives an X11 UI's idle

class Gtk3EditorUi {
public:
    static Gtk3EditorUi* create(LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                const LV2_Feature* const* features)
    {
        const Gtk* gtk = Gtk::find();
        if (!gtk || !widget)
            return nullptr;
        std::unique_ptr<EditorUi> editor(EditorUi::createUnplaced(write, controller, features));
        if (!editor)
            return nullptr;
        auto* ui = new Gtk3EditorUi(*gtk, std::move(editor));
        *widget = ui->widget_;
        return ui;
    }

    ~Gtk3EditorUi()
    {
        gtk_.sourceRemove(tick_);
        gtk_.disconnectMatched(widget_, kMatchData, 0, 0, nullptr, nullptr, this);
        editor_->unplace();
        editor_.reset();
        gtk_.unref(widget_);
    }

    EditorUi& editor() { return *editor_; }

private:
    Gtk3EditorUi(const Gtk& gtk, std::unique_ptr<EditorUi> editor) : gtk_(gtk), editor_(std::move(editor))
    {
        // Held until cleanup, so the signals never reach a freed UI whichever goes first.
        widget_ = gtk_.refSink(gtk_.drawingAreaNew());
        resize_.handle = this;
        resize_.ui_resize = [](LV2UI_Feature_Handle handle, int width, int height) {
            auto* self = static_cast<Gtk3EditorUi*>(handle);
            self->gtk_.setSizeRequest(self->widget_, width, height);
            return 0;
        };
        editor_->setResize(&resize_);
        uint32_t width = 0, height = 0;
        if (editor_->editorSize(width, height))
            gtk_.setSizeRequest(widget_, static_cast<int>(width), static_cast<int>(height));
        gtk_.connect(widget_, "realize", reinterpret_cast<void (*)()>(&onRealize), this, nullptr, kConnectAfter);
        gtk_.connect(widget_, "unrealize", reinterpret_cast<void (*)()>(&onUnrealize), this, nullptr, 0);
        tick_ = gtk_.timeoutAdd(kTickMs, &onTick, this);
    }

    // [main-thread] Gtk made the widget's window: the editor goes in (a native X11 window).
    static void onRealize(void* widget, void* data)
    {
        auto* self = static_cast<Gtk3EditorUi*>(data);
        if (void* window = self->gtk_.getWindow(widget))
            self->editor_->place(self->gtk_.x11Xid(window));
    }
    // [main-thread] Before the window goes, so the editor never outlives its parent.
    static void onUnrealize(void*, void* data) { static_cast<Gtk3EditorUi*>(data)->editor_->unplace(); }
    static int onTick(void* data)
    {
        static_cast<Gtk3EditorUi*>(data)->editor_->idle();
        return 1; // go on
    }

    const Gtk& gtk_;
    std::unique_ptr<EditorUi> editor_;
    void* widget_ = nullptr;
    LV2UI_Resize resize_{};
    unsigned tick_ = 0;
};

Gtk3EditorUi* self(LV2UI_Handle handle) { return static_cast<Gtk3EditorUi*>(handle); }

// [main-thread]
LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    return Gtk3EditorUi::create(write, controller, widget, features);
}
void cleanup(LV2UI_Handle ui) { delete self(ui); } // [main-thread]
// [main-thread]
void portEvent(LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    self(ui)->editor().portEvent(port, size, format, buffer);
}
// [any-thread] No idle interface: the widget's own timer ticks.
const void* extensionData(const char*) { return nullptr; }

} // namespace

void fillGtk3UiDescriptor(LV2UI_Descriptor& d)
{
    d.instantiate = guard<&instantiate, nullptr>;
    d.cleanup = guard<&cleanup>;
    d.port_event = guard<&lv2::portEvent>;
    d.extension_data = guard<&extensionData, nullptr>;
}

} // namespace vel::lv2
