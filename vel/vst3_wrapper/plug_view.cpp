#include "vel/vst3_wrapper/plug_view.h"

#include <cmath>
#include <cstring>
#include <string>

#include "vel/clap/guard.h"
#include "vel/platform/window_system.h"
#include "vel/vst3/key_codes.h"
#include "vel/vst3/text16.h"

namespace vel::vst3 {

PlugView::PlugView(ViewOwner* owner) : owner_(owner)
{
    owner_->retainForView();
    owner_->viewCreated(this);
}

PlugView::~PlugView()
{
    closeFor(owner_);
    owner_->releaseForView();
}

const char* PlugView::windowApi() { return platform::kWindowApi; }

const char* PlugView::platformType()
{
    return platform::kWin32Windows ? kPlatformTypeHWND : kPlatformTypeX11EmbedWindowID;
}

tresult PlugView::queryInterface(const TUID iid, void** obj)
{
    return guarded<tresult>(kNoInterface, [&]() -> tresult {
        if (!obj)
            return kInvalidArgument;
        *obj = nullptr;
        if (FUnknown::iid.equals(iid) || IPlugView::iid.equals(iid))
            *obj = static_cast<IPlugView*>(this);
        else if (IPlugViewContentScaleSupport::iid.equals(iid))
            *obj = static_cast<IPlugViewContentScaleSupport*>(this);
        else
            return kNoInterface;
        addRef();
        return kResultOk;
    });
}

uint32 PlugView::addRef()
{
    return guarded<uint32>(0u, [&]() -> uint32 { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; });
}

uint32 PlugView::release()
{
    return guarded<uint32>(0u, [&]() -> uint32 {
        const uint32 left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    });
}

// The plug-in's window exists from the first question that needs it (hosts ask the size
// before they make the parent window) until removed() or the end of the view.
bool PlugView::ensureCreated()
{
    const clap_plugin* plugin = owner_ ? owner_->clapPlugin() : nullptr;
    if (!plugin || !owner_->gui())
        return false;
    if (created_)
        return true;
    created_ = owner_->gui()->create(plugin, windowApi(), false);
    if (created_ && scale_ > 0.0)
        owner_->gui()->set_scale(plugin, scale_);
    return created_;
}

void PlugView::destroyGui()
{
    const clap_plugin* plugin = owner_ ? owner_->clapPlugin() : nullptr;
    if (created_ && plugin && owner_->gui())
        owner_->gui()->destroy(plugin);
    created_ = false;
    attached_ = false;
}

void PlugView::closeFor(ViewOwner* owner)
{
    if (owner != owner_)
        return;
    destroyGui();
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
    owner_->setFrameRunLoop(nullptr);
    owner_->viewClosed(this);
}

tresult PlugView::isPlatformTypeSupported(FIDString type)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult {
        return type && std::strcmp(type, platformType()) == 0 ? kResultTrue : kResultFalse;
    });
}

tresult PlugView::attached(void* parent, FIDString type)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!parent || isPlatformTypeSupported(type) != kResultTrue)
            return kInvalidArgument;
        if (attached_ || !ensureCreated())
            return kResultFalse;
        clap_window window{};
        window.api = windowApi();
        if (platform::kWin32Windows)
            window.win32 = parent;
        else
            window.x11 = static_cast<clap_xwnd>(reinterpret_cast<uintptr_t>(parent));
        const clap_plugin* plugin = owner_->clapPlugin();
        if (!owner_->gui()->set_parent(plugin, &window)) {
            destroyGui();
            return kResultFalse;
        }
        owner_->gui()->show(plugin);
        attached_ = true;
        owner_->viewAttached(this);
        return kResultOk;
    });
}

tresult PlugView::removed()
{
    return guarded<tresult>(kInternalError, [&] {
        if (!attached_)
            return kResultFalse;
        const clap_plugin* plugin = owner_->clapPlugin();
        if (plugin && owner_->gui())
            owner_->gui()->hide(plugin);
        destroyGui();
        owner_->viewRemoved(this);
        return kResultOk;
    });
}

tresult PlugView::onWheel(float)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return kResultFalse; });
}
// A key the host hands to the view: the editor's answer, so that a key it does not use (an undo
// with nothing to undo) stays the host's.
tresult PlugView::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    return guarded<tresult>(kInternalError, [&] {
        const clap_plugin* plugin = owner_->clapPlugin();
        auto* keys = plugin && attached_ ? static_cast<const vel_plugin_editor_keys*>(
                                               plugin->get_extension(plugin, VEL_EXT_EDITOR_KEYS))
                                         : nullptr;
        if (!keys || !keys->key_down)
            return kResultFalse;
        uint32_t kind = VEL_KEY_OTHER;
        switch (keyCode) {
        case KEY_BACK: kind = VEL_KEY_BACKSPACE; break;
        case KEY_TAB: kind = VEL_KEY_TAB; break;
        case KEY_RETURN: kind = VEL_KEY_ENTER; break;
        case KEY_ENTER: kind = VEL_KEY_KEYPAD_ENTER; break;
        case KEY_ESCAPE: kind = VEL_KEY_ESCAPE; break;
        case KEY_UP: kind = VEL_KEY_UP; break;
        case KEY_DOWN: kind = VEL_KEY_DOWN; break;
        default: kind = key ? VEL_KEY_CHARACTER : VEL_KEY_OTHER; break;
        }
        uint32_t mods = 0;
        if (modifiers & kShiftKey)
            mods |= VEL_KEY_SHIFT;
        if (modifiers & (kCommandKey | kControlKey))
            mods |= VEL_KEY_CTRL;
        if (modifiers & kAlternateKey)
            mods |= VEL_KEY_ALT;
        // Some hosts give a Ctrl key its control character (Ctrl+Z as 26).
        uint32_t character = key;
        if ((mods & VEL_KEY_CTRL) && character >= 1 && character <= 26)
            character = 'a' + character - 1;
        if (character >= 'A' && character <= 'Z')
            character = character - 'A' + 'a';
        const char16_t typed16[2] = {key, 0};
        const std::string typed = kind == VEL_KEY_CHARACTER ? toUtf8(typed16) : std::string();
        return keys->key_down(plugin, kind, kind == VEL_KEY_CHARACTER ? character : 0, typed.c_str(), mods)
                   ? kResultTrue
                   : kResultFalse;
    });
}
tresult PlugView::onKeyUp(char16, int16, int16)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return kResultFalse; });
}
tresult PlugView::onFocus(TBool)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return kResultOk; });
}

tresult PlugView::getSize(ViewRect* size)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!size)
            return kInvalidArgument;
        uint32_t width = 0, height = 0;
        if (!ensureCreated() || !owner_->gui()->get_size(owner_->clapPlugin(), &width, &height))
            return kResultFalse;
        size->left = 0;
        size->top = 0;
        size->right = static_cast<int32>(width);
        size->bottom = static_cast<int32>(height);
        return kResultOk;
    });
}

tresult PlugView::onSize(ViewRect* newSize)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!newSize || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
            return kInvalidArgument;
        if (!ensureCreated())
            return kResultFalse;
        const clap_plugin* plugin = owner_->clapPlugin();
        const auto width = static_cast<uint32_t>(newSize->getWidth());
        const auto height = static_cast<uint32_t>(newSize->getHeight());
        uint32_t current = 0, currentHeight = 0;
        // A fixed-size editor answers every size with its own; the host has no other choice.
        if (owner_->gui()->get_size(plugin, &current, &currentHeight) && current == width && currentHeight == height)
            return kResultOk;
        return owner_->gui()->set_size(plugin, width, height) ? kResultOk : kResultFalse;
    });
}

tresult PlugView::setFrame(IPlugFrame* frame)
{
    return guarded<tresult>(kInternalError, [&] {
        if (frame)
            frame->addRef();
        if (frame_)
            frame_->release();
        frame_ = frame;
        // Timers on Linux run in the host's loop, found on the frame.
        IRunLoop* loop = nullptr;
        if (!platform::kWin32Windows && frame &&
            frame->queryInterface(IRunLoop::iid.bytes, reinterpret_cast<void**>(&loop)) == kResultOk && loop) {
            owner_->setFrameRunLoop(loop);
            loop->release();
        }
        return kResultOk;
    });
}

tresult PlugView::canResize()
{
    return guarded<tresult>(kInternalError, [&] {
        return ensureCreated() && owner_->gui()->can_resize(owner_->clapPlugin()) ? kResultTrue : kResultFalse;
    });
}

tresult PlugView::checkSizeConstraint(ViewRect* rect)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!rect)
            return kInvalidArgument;
        if (!ensureCreated())
            return kResultFalse;
        uint32_t width = static_cast<uint32_t>(std::max(rect->getWidth(), 0));
        uint32_t height = static_cast<uint32_t>(std::max(rect->getHeight(), 0));
        if (!owner_->gui()->adjust_size(owner_->clapPlugin(), &width, &height))
            return kResultFalse;
        rect->right = rect->left + static_cast<int32>(width);
        rect->bottom = rect->top + static_cast<int32>(height);
        return kResultTrue;
    });
}

tresult PlugView::setContentScaleFactor(ScaleFactor factor)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!(factor > 0.0f) || !std::isfinite(factor))
            return kInvalidArgument;
        // The plug-in's own answer, every time: an editor that sizes itself by its own zoom
        // refuses, one that takes the scale reports the scaled size through getSize.
        if (!ensureCreated())
            return kResultFalse;
        if (!owner_->gui()->set_scale(owner_->clapPlugin(), factor))
            return kResultFalse;
        scale_ = factor; // for a window made again after removed()
        return kResultOk;
    });
}

bool PlugView::requestResize(uint32_t width, uint32_t height)
{
    if (!frame_ || resizing_)
        return false;
    ViewRect rect{0, 0, static_cast<int32>(width), static_cast<int32>(height)};
    resizing_ = true; // the host usually calls onSize from inside resizeView
    const bool accepted = frame_->resizeView(this, &rect) == kResultTrue;
    resizing_ = false;
    return accepted;
}

} // namespace vel::vst3
