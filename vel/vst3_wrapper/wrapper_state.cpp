// The state: the component's stream is the plug-in's own state text behind a header line.
#include "vel/vst3_wrapper/wrapper.h"

#include <algorithm>
#include <cstring>

#include "vel/vst3/state_stream.h"
#include "vel/clap/guard.h"
#include "vel/clap/text_streams.h"

namespace vel::vst3 {

// ---- State -----------------------------------------------------------------------------------

bool Wrapper::saveStateText(std::string& text) const
{
    if (!state_)
        return false;
    text.clear();
    TextOutStream stream(text);
    return state_->save(plugin_, stream.stream());
}

bool Wrapper::loadStateText(const std::string& text)
{
    TextInStream stream(text);
    loadingState_ = true;
    const bool loaded = state_->load(plugin_, stream.stream());
    // The plug-in tells of the loaded values on its next main-thread call. The host reads them
    // after its own load anyway, and a host that compares its float copies with our doubles
    // takes the same values told again as the user's change (a preset shown modified at once):
    // that call is made here, where its rescan is still the load's own.
    if (callbackWanted_.exchange(false))
        plugin_->on_main_thread(plugin_);
    loadingState_ = false;
    return loaded;
}

tresult Wrapper::loadComponentState(IBStream* stream, bool skipWhenCurrent)
{
    return guarded<tresult>(kInternalError, [&] {
        if (!plugin_ || !state_)
            return kResultFalse;
        const std::optional<std::string> text = readStateStream(stream);
        if (!text)
            return kResultFalse;
        std::string before;
        const bool saved = saveStateText(before);
        if (skipWhenCurrent && saved && before == *text)
            return kResultOk;
        // The host hears the plug-in's edits from before the load first (taken from it now
        // unless blocks run), and the load's values after them.
        flushOnMainThread();
        deliverEdits();
        if (loadStateText(*text)) {
            // The state is the host's later word on every parameter: a value it set on the
            // controller that no block has carried yet would otherwise still be read back, and
            // be played from the next block on, instead of the one just loaded.
            hostValues_.forgetAll();
            return kResultOk;
        }
        // A plug-in may have taken part of a bad state before refusing it; put back what was.
        if (saved)
            loadStateText(before);
        return kResultFalse;
    });
}

tresult Wrapper::setComponentSideState(IBStream* stream) { return loadComponentState(stream, false); }

tresult Wrapper::getComponentSideState(IBStream* stream)
{
    return guarded<tresult>(kInternalError, [&] {
        std::string text;
        if (!plugin_ || !saveStateText(text))
            return kResultFalse;
        return writeStateStream(stream, text) ? kResultOk : kResultFalse;
    });
}

// The component and the controller are one object: the component state already holds
// everything, and the controller keeps nothing of its own. Hosts hand the controller the
// state the component has just taken; loading it again would only repeat its side effects
// (a resize of an open editor), so a state equal to the current one changes nothing.
tresult Wrapper::setComponentState(IBStream* stream)
{
    return guarded<tresult>(kInternalError, [&]() -> tresult { return loadComponentState(stream, true); });
}
tresult Wrapper::setControllerSideState(IBStream*) { return plugin_ ? kResultOk : kNotInitialized; }
tresult Wrapper::getControllerSideState(IBStream*) { return plugin_ ? kResultOk : kNotInitialized; }

} // namespace vel::vst3
