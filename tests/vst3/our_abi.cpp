// Our VST3 declarations, and nothing of the SDK.
#include "vel/vst3/vst3.h"

using namespace vel::vst3;

#define VEL_IID(I) I::iid.bytes
#include "tests/vst3/abi_collect.h"

std::vector<AbiEntry> vst3OurAbi() { return collectVst3Abi(); }
