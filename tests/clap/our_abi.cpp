// Our CLAP declarations, and nothing of the reference.
#include "vel/clap/clap.h"

#include "tests/clap/abi_collect.h"

std::vector<AbiEntry> ourAbi() { return collectAbi(); }
