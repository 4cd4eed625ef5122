// Calling convention, export and language helpers shared by every CLAP declaration.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

// Only 32-bit Windows has a calling convention different from the platform default.
#if defined(_WIN32) && !defined(_WIN64)
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif

// The one symbol a plug-in binary exports is `clap_entry`.
#if defined(_WIN32) || defined(__CYGWIN__)
#ifdef __GNUC__
#define CLAP_EXPORT __attribute__((dllexport))
#else
#define CLAP_EXPORT __declspec(dllexport)
#endif
#else
#define CLAP_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define CLAP_CONSTEXPR constexpr
#define CLAP_NODISCARD [[nodiscard]]
#else
#define CLAP_CONSTEXPR
#define CLAP_NODISCARD
#endif
