#pragma once
// The CLAP entry of a product, made by the framework from its record: vel_plugin_product
// (cmake/plugin_module.cmake) writes the one line that exports it, so no product writes entry
// code of its own.
#include "vel/clap/entry.h"
#include "vel/clap/guard.h"
#include "vel/shell/single_plugin_factory.h"

namespace vel {

template <const Product& Record> struct ProductEntry {
    static bool init(const char*) { return true; } // [main-thread]
    static void deinit() {}                        // [main-thread]
    // [thread-safe] The plug-in factory for its id, null for every other.
    static const void* getFactory(const char* factoryId) { return factoryOf<Record>.forId(factoryId); }

    static constexpr clap_plugin_entry entry = {CLAP_VERSION_INIT, guard<init, false>, guard<deinit>,
                                                guard<getFactory, nullptr>};
};

} // namespace vel

// The exported entry of the module, for the product record `record` (a vel::Product object
// with external linkage).
#define VEL_PRODUCT_ENTRY(record)                                                                                      \
    extern "C" CLAP_EXPORT const clap_plugin_entry clap_entry = ::vel::ProductEntry<record>::entry;
