// The VST3 ABI comparison as a plain program, for the Windows build under Wine where there is
// no GoogleTest: prints every entry that differs and fails when any does.
#include <cstdio>
#include <vector>

#include "tests/clap/abi_entry.h"

std::vector<AbiEntry> vst3ReferenceAbi();
std::vector<AbiEntry> vst3OurAbi();

int main()
{
    const std::vector<AbiEntry> reference = vst3ReferenceAbi();
    const std::vector<AbiEntry> ours = vst3OurAbi();
    if (reference.size() != ours.size() || reference.empty()) {
        std::printf("vst3 abi: %zu reference entries, %zu of ours\n", reference.size(), ours.size());
        return 1;
    }
    int bad = 0;
    for (size_t i = 0; i < reference.size(); ++i)
        if (!(reference[i] == ours[i])) {
            std::printf("vst3 abi: %s differs (offset %zu/%zu size %zu/%zu value %lld/%lld)\n", ours[i].name.c_str(),
                        ours[i].offset, reference[i].offset, ours[i].size, reference[i].size, ours[i].value,
                        reference[i].value);
            ++bad;
        }
    std::printf("vst3 abi: %zu entries compared, %d differ\n", reference.size(), bad);
    return bad ? 1 : 0;
}
