// One measured fact of a CLAP declaration set, and the two sets the test compares.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class AbiKind { Struct, Field, Constant, String };

struct AbiEntry {
    AbiKind kind = AbiKind::Struct;
    std::string name;  // "clap_plugin_t", "clap_plugin_t.init", "CLAP_EXT_PARAMS"
    std::string owner; // the record of a field
    std::size_t offset = 0;
    std::size_t size = 0;
    std::size_t align = 0;
    long long value = 0;
    std::string text; // string value, or the mangled type of a field

    bool operator==(const AbiEntry&) const = default;
};

// The reference headers and ours, measured in separate translation units.
std::vector<AbiEntry> officialAbi();
std::vector<AbiEntry> ourAbi();
