// Our VST3 declarations against the SDK headers: every interface id, vtable slot, record layout,
// constant and id string must agree. The two sets are built in separate translation units.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/clap/abi_entry.h"

std::vector<AbiEntry> vst3ReferenceAbi();
std::vector<AbiEntry> vst3OurAbi();

namespace {

std::string describe(const AbiEntry& e)
{
    std::ostringstream s;
    s << e.name << " offset=" << e.offset << " size=" << e.size << " align=" << e.align << " value=" << e.value
      << " text=";
    for (unsigned char c : e.text)
        s << std::hex << static_cast<int>(c) << ' ';
    return s.str();
}

TEST(Vst3Abi, EveryEntryMatchesTheSdk)
{
    const std::vector<AbiEntry> reference = vst3ReferenceAbi();
    const std::vector<AbiEntry> ours = vst3OurAbi();
    ASSERT_EQ(reference.size(), ours.size());
    for (size_t i = 0; i < reference.size(); ++i)
        EXPECT_EQ(ours[i], reference[i]) << "ours:      " << describe(ours[i])
                                         << "\nreference: " << describe(reference[i]);
}

// Slots must be real virtual slots, one after another within each interface, so that a
// method missing from the lists cannot hide behind matching numbers.
TEST(Vst3Abi, MethodsFillTheirVtablesInOrder)
{
    std::map<std::string, long long> next;
    long long previous = -1;
    std::string previousOwner;
    for (const AbiEntry& e : vst3OurAbi()) {
        if (e.kind != AbiKind::Constant || e.owner.empty())
            continue;
        ASSERT_GE(e.value, 0) << e.name << " is not virtual";
        if (e.owner == previousOwner) {
            EXPECT_EQ(e.value, previous + 1) << e.name;
        }
        previous = e.value;
        previousOwner = e.owner;
    }
}

} // namespace
