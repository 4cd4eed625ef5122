// Measures the VST3 declarations the including file brought into scope (ids, vtable slots,
// record layouts, constants). Included by the reference TU and by ours; internal linkage keeps
// the two copies apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/clap/abi_entry.h"
#include "tests/vst3/abi_list.h"

namespace {

// The Itanium C++ ABI (GCC and Clang, MinGW too) stores a pointer to a virtual member
// function as one plus the byte offset of its vtable slot.
template <typename F> long long vtableSlot(F method)
{
    static_assert(sizeof(F) == 2 * sizeof(void*));
    uintptr_t raw = 0;
    std::memcpy(&raw, &method, sizeof raw);
    if ((raw & 1) == 0)
        return -1; // not virtual
    return static_cast<long long>((raw - 1) / sizeof(void*));
}

std::vector<AbiEntry> collectVst3Abi()
{
    std::vector<AbiEntry> out;
#define VEL_ADD_IID(I) out.push_back({AbiKind::String, #I "::iid", {}, 0, 16, 0, 0, std::string(VEL_IID(I), 16)});
#define VEL_ADD_METHOD(I, M) out.push_back({AbiKind::Constant, #I "::" #M, #I, 0, 0, 0, vtableSlot(&I::M), {}});
#define VEL_ADD_STRUCT(T) out.push_back({AbiKind::Struct, #T, {}, 0, sizeof(T), alignof(T), 0, {}});
#define VEL_ADD_FIELD(T, F)                                                                                            \
    out.push_back({AbiKind::Field, #T "." #F, #T, offsetof(T, F), sizeof(T::F), alignof(decltype(T::F)), 0, {}});
#define VEL_ADD_CONSTANT(C) out.push_back({AbiKind::Constant, #C, {}, 0, 0, 0, static_cast<long long>(C), {}});
#define VEL_ADD_STRING(S) out.push_back({AbiKind::String, #S, {}, 0, 0, 0, 0, std::string(S)});
    VEL_VST3_INTERFACES(VEL_ADD_IID)
    VEL_VST3_METHODS(VEL_ADD_METHOD)
    VEL_VST3_STRUCTS(VEL_ADD_STRUCT)
    VEL_VST3_FIELDS(VEL_ADD_FIELD)
    VEL_VST3_CONSTANTS(VEL_ADD_CONSTANT)
    VEL_VST3_STRINGS(VEL_ADD_STRING)
#undef VEL_ADD_IID
#undef VEL_ADD_METHOD
#undef VEL_ADD_STRUCT
#undef VEL_ADD_FIELD
#undef VEL_ADD_CONSTANT
#undef VEL_ADD_STRING
    return out;
}

} // namespace
