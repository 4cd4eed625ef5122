// "clap.tail": the frames the output goes on after the input stops, as the effect says.
#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

// [main-thread, audio-thread]: either, so the effect's tail is [thread-safe].
uint32_t CLAP_ABI tailGet(const clap_plugin* plugin) { return Plugin::from(plugin)->tail(); }
const clap_plugin_tail kTail = {guardOn<ThreadRule::ThreadSafe, tailGet, 0u>};

} // namespace

const clap_plugin_tail* shell::tailExtension() { return &kTail; }

} // namespace vel
