/* The declarations compiled as C: the sizes a C plug-in or host would see. */
#include "vel/clap/clap.h"

#include "tests/clap/abi_list.h"

#define VEL_C_SIZE(T) sizeof(T),
const size_t vel_clap_c_sizes[] = {VEL_CLAP_STRUCTS(VEL_C_SIZE)};
#undef VEL_C_SIZE

#define VEL_C_ONE(T) +1
const size_t vel_clap_c_size_count = 0 VEL_CLAP_STRUCTS(VEL_C_ONE);
#undef VEL_C_ONE
