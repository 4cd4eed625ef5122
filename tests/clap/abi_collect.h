// Measures the CLAP declarations already included by the including file. Included by the
// reference TU and by ours; the functions stay internal so the two copies never merge.
#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/clap/abi_entry.h"
#include "tests/clap/abi_list.h"

namespace {

std::vector<AbiEntry> collectAbi()
{
    std::vector<AbiEntry> out;
#define VEL_ADD_STRUCT(T) out.push_back({AbiKind::Struct, #T, {}, 0, sizeof(T), alignof(T), 0, typeid(T).name()});
#define VEL_ADD_FIELD(T, F)                                                                                            \
    out.push_back({AbiKind::Field, #T "." #F, #T, offsetof(T, F), sizeof(T::F), alignof(decltype(T::F)), 0,            \
                   typeid(decltype(T::F)).name()});
#define VEL_ADD_CONSTANT(C) out.push_back({AbiKind::Constant, #C, {}, 0, 0, 0, static_cast<long long>(C), {}});
#define VEL_ADD_STRING(S) out.push_back({AbiKind::String, #S, {}, 0, sizeof(S), 0, 0, std::string(S)});
    VEL_CLAP_STRUCTS(VEL_ADD_STRUCT)
    VEL_CLAP_FIELDS(VEL_ADD_FIELD)
    VEL_CLAP_CONSTANTS(VEL_ADD_CONSTANT)
    VEL_CLAP_STRINGS(VEL_ADD_STRING)
#undef VEL_ADD_STRUCT
#undef VEL_ADD_FIELD
#undef VEL_ADD_CONSTANT
#undef VEL_ADD_STRING
    return out;
}

} // namespace
