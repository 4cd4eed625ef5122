// The editor as an IPlugView, over the plug-in's "clap.gui": an X11 child window on Linux and
// an HWND child on Windows, embedded in the host's window.
#pragma once

#include <atomic>

#include "vel/vst3/view.h"
#include "vel/vst3_wrapper/view_owner.h"

namespace vel::vst3 {

class PlugView final : public IPlugView, public IPlugViewContentScaleSupport {
public:
    explicit PlugView(ViewOwner* owner);

    // The CLAP window API and the VST3 platform type of this system.
    static const char* windowApi();
    static const char* platformType();

    // FUnknown [thread-safe]
    tresult VST3_API queryInterface(const TUID iid, void** obj) override;
    uint32 VST3_API addRef() override;
    uint32 VST3_API release() override;

    // IPlugView [main-thread]
    tresult VST3_API isPlatformTypeSupported(FIDString type) override;
    tresult VST3_API attached(void* parent, FIDString type) override;
    tresult VST3_API removed() override;
    tresult VST3_API onWheel(float distance) override;
    tresult VST3_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult VST3_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
    tresult VST3_API getSize(ViewRect* size) override;
    tresult VST3_API onSize(ViewRect* newSize) override;
    tresult VST3_API onFocus(TBool state) override;
    tresult VST3_API setFrame(IPlugFrame* frame) override;
    tresult VST3_API canResize() override;
    tresult VST3_API checkSizeConstraint(ViewRect* rect) override;

    // IPlugViewContentScaleSupport [main-thread]
    tresult VST3_API setContentScaleFactor(ScaleFactor factor) override;

    // [main-thread] From the wrapper: the plug-in asks for a new size; the plug-in is going.
    bool requestResize(uint32_t width, uint32_t height);
    void closeFor(ViewOwner* owner);

private:
    ~PlugView();
    bool ensureCreated();
    void destroyGui();

    std::atomic<uint32> refs_{1};
    ViewOwner* owner_; // holds a reference while the view lives
    IPlugFrame* frame_ = nullptr;
    bool created_ = false;
    bool attached_ = false;
    bool resizing_ = false;
    double scale_ = 0.0; // 0 until the host gives one
};

} // namespace vel::vst3
