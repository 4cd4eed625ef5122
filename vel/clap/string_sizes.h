// Capacities of the fixed character arrays in CLAP records, terminating zero included.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CLAP_NAME_SIZE = 256,  // names shown to the user
    CLAP_PATH_SIZE = 1024, // module paths and file paths
};

#ifdef __cplusplus
}
#endif
