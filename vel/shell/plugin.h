#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "vel/clap/clap.h"
#include "vel/shell/clap_face.h"
#include "vel/shell/editor_slot.h"
#include "vel/shell/host_notices.h"
#include "vel/shell/modulation.h"
#include "vel/shell/processing_frame.h"
#include "vel/shell/product.h"
#include "vel/shell/session.h"
#include "vel/shell/session_hooks.h"
#include "vel/shell/stretch.h"

// vel::Plugin, the class an effect derives from: the hooks a product supplies (here and, for
// the session, in session_hooks.h) and the few calls an effect makes. Each concept the plug-in
// owns is a type of its own:
//
//   Session          values, editor edits, history and A/B, presets, editor settings, the state
//                    text (session.h); no CLAP type
//   ClapFace         the clap_plugin record, its callbacks and get_extension (clap_face.h), each
//                    extension's table in its own file (extensions.h)
//   HostNotices      what the plug-in tells the host on its own (host_notices.h)
//   EditorSlot       the open window, its timer, the window a re-entering host closed
//                    (editor_slot.h)
//   ProcessingFrame  blocks into stretches, activation and latency (processing_frame.h)
//   Product          everything the product is, given at construction (product.h)
//
// The thread of every operation is tagged in the legend's words (vel/clap/thread_legend.h);
// [thread-safe] ones run on the audio thread too, so they must not allocate, lock or block.

namespace vel {

namespace ui {
class WidgetHost;
}

class Plugin : public SessionHooks, private SessionObserver {
public:
    using Kind = PluginKind;
    using enum PluginKind;

    // [main-thread] Everything the product is comes with its record; the effect adds behaviour.
    Plugin(const clap_host* host, const Product& product);
    ~Plugin() override;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // --- what an effect supplies, besides the session's hooks ---
    virtual void prepareAudio(double sampleRate) = 0; // [main-thread & !active] from activate
    // [audio-thread & active] At the start of the first process call after activate or reset: the
    // effect clears its history and starts from the values the store holds at that moment.
    virtual void resetAudio() {}
    virtual void process(const Stretch& stretch) = 0; // [audio-thread & active]
    // [audio-thread & active] A host value for the parameter at index, which changes its stored
    // value, lies at frame (> 0) of the stretch being gathered. True: the effect takes it there
    // itself, the stretch goes on, and the value is stored at once (the effect finds it there
    // the next time it looks, at the latest in process); false: the stretch ends at the event.
    virtual bool takeValueWithinStretch(ParamIndex index, uint32_t frame)
    {
        (void)index;
        (void)frame;
        return false;
    }
    virtual void buildEditor(ui::WidgetHost& host) = 0;                            // [main-thread]
    virtual std::pair<float, float> minEditorSize() const { return editorSize(); } // [main-thread]
    // [thread-safe] activate reads it, and process compares it with the reported one.
    virtual uint32_t latency() const { return 0; }
    // [thread-safe] Frames the output goes on after the input stops, at the rate prepared;
    // "clap.tail" answers it, and process tells the host when it changed.
    virtual uint32_t tail() const { return 0; }
    virtual int editorVariant() const { return 0; }     // [main-thread]
    virtual std::string_view description() const;       // [main-thread]
    virtual bool hasSidechain() const { return false; } // [thread-safe] audio ports and process ask
    // [main-thread] The routing of a plug-in with modulation sources (modulation.h); none by default.
    virtual Modulation* modulation() const { return nullptr; }
    // [main-thread] The record's, unless the effect makes them itself.
    std::span<const FactoryPreset> factoryPresets() const override { return product_.factoryPresets; }

    // --- the calls an effect makes ---
    Params& params() { return session_.params(); } // [thread-safe] through its atomics
    const Params& params() const { return session_.params(); }
    double displayValue(uint32_t id) const { return session_.displayValue(id); } // [thread-safe]
    double sampleRate() const { return frame_.sampleRate(); }
    const clap_host* host() const { return host_; }
    const Product& product() const { return product_; }
    const ThemeRow* theme() const { return theme_; }
    std::span<const glyph::GlyphCommand> icon() const { return product_.icon; }
    const EditorLink* editorLink() const { return product_.editor; }
    Kind kind() const { return product_.kind; }

    // --- its parts ---
    Session& session() { return session_; }
    const Session& session() const { return session_; }
    HostNotices& notices() { return notices_; }
    EditorSlot& editor() { return editor_; }
    ProcessingFrame& frame() { return frame_; }
    ClapFace& face() { return face_; }
    // The record the host holds, and the one way back from it.
    const clap_plugin* clap() const { return face_.record(); }
    static Plugin* from(const clap_plugin* plugin) { return static_cast<Plugin*>(plugin->plugin_data); }

private:
    // What the session tells: notices to the host and the open editor.
    void valuesReplaced() override { notices_.rescanValues(); }
    void settingChanged() override { notices_.markStateDirty(); }
    void steppedValueChanged() override { notices_.textsMayHaveChanged(); }
    void editQueued() override { notices_.editQueued(); }
    bool takeZoom(double z) override { return editor_.takeZoom(z); }
    void savedSizeChanged() override { editor_.savedSizeChanged(); }

    Product product_;
    const ThemeRow* theme_;
    const clap_host* host_;
    ClapFace face_;
    Session session_;
    HostNotices notices_;
    EditorSlot editor_;
    ProcessingFrame frame_;
};

} // namespace vel
