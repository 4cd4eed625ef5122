// "clap.state": the session's state text through the host's streams.
#include <string>

#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

constexpr uint64_t kReadSize = 4096;
// A stream that never ends would otherwise grow the text until memory runs out.
constexpr size_t kMaxStateBytes = size_t(1) << 30;

// [main-thread]
bool CLAP_ABI stateSave(const clap_plugin* plugin, const clap_ostream* stream)
{
    if (!plugin || !stream || !stream->write)
        return false;
    std::string text = Plugin::from(plugin)->session().saveState();
    size_t done = 0;
    while (done < text.size()) {
        uint64_t left = text.size() - done;
        int64_t wrote = stream->write(stream, text.data() + done, left);
        // A stream that reports more than it was given is broken; nothing it says counts.
        if (wrote <= 0 || static_cast<uint64_t>(wrote) > left)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// [main-thread]
bool CLAP_ABI stateLoad(const clap_plugin* plugin, const clap_istream* stream)
{
    if (!plugin || !stream || !stream->read)
        return false;
    std::string text;
    char buffer[kReadSize];
    for (;;) {
        int64_t got = stream->read(stream, buffer, kReadSize);
        if (got < 0 || static_cast<uint64_t>(got) > kReadSize)
            return false;
        if (got == 0)
            break;
        if (text.size() + static_cast<size_t>(got) > kMaxStateBytes)
            return false;
        text.append(buffer, static_cast<size_t>(got));
    }
    return Plugin::from(plugin)->session().loadState(text);
}

const clap_plugin_state kState = {guardOn<ThreadRule::MainThread, stateSave, false>,
                                  guardOn<ThreadRule::MainThread, stateLoad, false>};

} // namespace

const clap_plugin_state* shell::stateExtension() { return &kState; }

} // namespace vel
