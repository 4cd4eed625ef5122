/*
 * Exports clap_entry, the symbol a CLAP host looks up in the library; its three functions go
 * through vel::guard, and factory requests reach hox::ivraGetFactory.
 */
#include "ivra/factory.h"
#include "vel/clap/guard.h"

namespace {

bool CLAP_ABI entryInit(const char*) { return true; } // [main-thread]
void CLAP_ABI entryDeinit() {}                        // [main-thread]
const void* CLAP_ABI entryGetFactory(const char* factoryId) { return hox::ivraGetFactory(factoryId); }

} // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry clap_entry = {
    CLAP_VERSION_INIT, vel::guard<entryInit, false>, vel::guard<entryDeinit>, vel::guard<entryGetFactory, nullptr>};
