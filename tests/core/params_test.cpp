#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vel/core/params.h"
#include "tests/support/case_name.h"

using vel::ParamDef;
using vel::ParamKind;

namespace {

constexpr std::string_view kChoices[] = {"Off", "Full", "Bass"};

const ParamDef kDefs[] = {
    {.id = 0,
     .key = "gain",
     .name = "Gain",
     .kind = ParamKind::Decibels,
     .min = -60,
     .max = 24,
     .defaultValue = 0,
     .minusInfAtMin = true},
    {.id = 1, .key = "toggle", .name = "Toggle", .kind = ParamKind::OnOff, .min = 0, .max = 1, .defaultValue = 0},
    {.id = 2,
     .key = "mono",
     .name = "Mono",
     .kind = ParamKind::Selection,
     .min = 0,
     .max = 2,
     .defaultValue = 0,
     .labels = kChoices},
    {.id = 3,
     .key = "freq",
     .name = "Freq",
     .kind = ParamKind::Hertz,
     .min = 20,
     .max = 500,
     .defaultValue = 120,
     .logarithmic = true},
    // An id that is not its index: found by the search.
    {.id = 40, .key = "far", .name = "Far", .kind = ParamKind::Plain, .min = 0, .max = 10, .defaultValue = 5},
};

struct ClampCase {
    uint32_t id;
    double in;
    double stored;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << "id " << c.id << " set " << c.in; }

class ClampTest : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampTest, StoresClampedAndStepped)
{
    vel::Params params(kDefs);
    ASSERT_TRUE(params.set(GetParam().id, GetParam().in));
    EXPECT_EQ(params.value(GetParam().id), GetParam().stored);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Cases, ClampTest,
                         testing::Values(ClampCase{0, 30, 24}, ClampCase{0, -100, -60}, ClampCase{0, 3.25, 3.25},
                                         ClampCase{0, kInf, 24}, ClampCase{0, -kInf, -60}, ClampCase{1, 0.5, 1},
                                         ClampCase{1, 0.49, 0}, ClampCase{1, 7, 1}, ClampCase{2, 7, 2},
                                         ClampCase{2, 1.5, 2}, ClampCase{2, -3, 0}, ClampCase{40, 12, 10},
                                         ClampCase{40, 2.5, 2.5}),
                         vel::testing::PrintedCaseName());

TEST(Params, StartsAtDefaults)
{
    vel::Params params(kDefs);
    for (const auto& def : kDefs)
        EXPECT_EQ(params.value(def.id), def.defaultValue) << def.key;
}

TEST(Params, NanLeavesTheValueAsItWas)
{
    vel::Params params(kDefs);
    params.set(0, 6.0);
    EXPECT_TRUE(params.set(0, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(params.value(0), 6.0);
}

TEST(Params, UnknownIdsReadZeroAndRefuseWrites)
{
    vel::Params params(kDefs);
    EXPECT_EQ(params.value(4), 0.0);
    EXPECT_FALSE(params.set(4, 1.0));
    EXPECT_EQ(params.indexOf(40), 4);
    EXPECT_EQ(params.find(99), nullptr);
}

struct MappingCase {
    uint32_t index;
    double normalised;
    double value;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << "def " << c.index << " at " << c.normalised; }

class MappingTest : public testing::TestWithParam<MappingCase> {};

TEST_P(MappingTest, BothWays)
{
    const ParamDef& def = kDefs[GetParam().index];
    EXPECT_NEAR(vel::fromNormalised(def, GetParam().normalised), GetParam().value, 1e-9);
    EXPECT_NEAR(vel::toNormalised(def, GetParam().value), GetParam().normalised, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, MappingTest,
                         testing::Values(MappingCase{0, 0, -60}, MappingCase{0, 1, 24}, MappingCase{0, 60.0 / 84.0, 0},
                                         MappingCase{3, 0, 20}, MappingCase{3, 1, 500}, MappingCase{3, 0.5, 100},
                                         MappingCase{2, 0.5, 1}),
                         vel::testing::PrintedCaseName());

TEST(Params, FromNormalisedLimitsItsInput)
{
    EXPECT_EQ(vel::fromNormalised(kDefs[0], -3), -60);
    EXPECT_EQ(vel::fromNormalised(kDefs[3], 4), 500);
    EXPECT_EQ(vel::fromNormalised(kDefs[2], 0.7), 1); // stepped: 1.4 rounds to 1
}

} // namespace

namespace {

// Changes are marked by index where the values are applied: once per change, none for the
// same value again or a NaN, all at construction.
TEST(Params, ChangedIndicesAreTakenOnce)
{
    vel::Params p(kDefs);
    EXPECT_EQ(p.takeChanged(), 0b11111u); // every value is new
    EXPECT_EQ(p.takeChanged(), 0u);
    p.set(3, 120.0); // the value it has
    p.set(0, std::numeric_limits<double>::quiet_NaN());
    p.set(7, 1.0); // no such id
    EXPECT_EQ(p.takeChanged(), 0u);
    p.set(2, 1.0);
    p.set(40, 6.0); // index 4
    p.set(2, 2.0);
    EXPECT_EQ(p.takeChanged(), 0b10100u);
    p.set(1, 0.2); // clamps to 0, where it is
    EXPECT_EQ(p.takeChanged(), 0u);
    EXPECT_EQ(p.takeChanged(1), 0u); // no second word
}

} // namespace
