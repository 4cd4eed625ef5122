// What the editor view needs of the object that made it: the plug-in and its "clap.gui", a
// reference that keeps the object alive while the view lives, and the view's life events.
#pragma once

#include "vel/clap/clap.h"
#include "vel/vst3/view.h"

namespace vel::vst3 {

class PlugView;

class ViewOwner {
public:
    // [main-thread]
    virtual const clap_plugin* clapPlugin() const = 0;
    virtual const clap_plugin_gui* gui() const = 0;
    virtual void retainForView() = 0;
    virtual void releaseForView() = 0;
    virtual void viewCreated(PlugView* view) = 0;
    virtual void viewAttached(PlugView* view) = 0;
    virtual void viewRemoved(PlugView* view) = 0;
    virtual void viewClosed(PlugView* view) = 0;
    // The run loop found on the view's frame (Linux), null when the view goes.
    virtual void setFrameRunLoop(IRunLoop* runLoop) = 0;

protected:
    ~ViewOwner() = default;
};

} // namespace vel::vst3
