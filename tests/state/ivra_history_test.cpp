// History and presets on the product itself, made in-process as its factory makes it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ivra/product.h"
#include "ivra/ivra.h"
#include "tests/support/scratch.h"
#include "tests/support/state_plugin.h"
#include "vel/hosting/hosted_plugin.h"

namespace {

class IvraInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = vel::testing::scratchFolder(vel::testing::testFileName(), true).string();
        ::setenv("VEL_PRESETS", folder.c_str(), 1);
        ivra = std::make_unique<hox::Ivra>(&record.host, hox::kIvraProduct);
    }
    void TearDown() override
    {
        ivra.reset();
        ::unsetenv("VEL_PRESETS");
    }

    std::string folder;
    vel::hosting::HostRecord record;
    std::unique_ptr<hox::Ivra> ivra;
};

TEST_F(IvraInProcess, GainDragIsOneStep)
{
    ivra->session().beginEdit(0);
    for (int i = 1; i <= 100; ++i)
        ivra->session().performEdit(0, 0.06 * i);
    ivra->session().endEdit(0);
    ASSERT_EQ(ivra->session().history().undo.size(), 1u);
    ivra->session().undo();
    EXPECT_EQ(ivra->params().value(0), 0.0);
    ivra->session().redo();
    EXPECT_DOUBLE_EQ(ivra->params().value(0), 6.0);
}

TEST_F(IvraInProcess, DiceAndMutateOnlyClearTheName)
{
    EXPECT_FALSE(ivra->canRandomize());
    const std::string before = ivra->session().saveState();
    ivra->session().setCurrentPreset("Warm");
    ivra->session().dice();
    EXPECT_EQ(ivra->session().currentPreset(), "");
    ivra->session().setCurrentPreset("Warm");
    ivra->session().mutate();
    EXPECT_EQ(ivra->session().currentPreset(), "");
    EXPECT_TRUE(ivra->session().history().undo.empty());
    EXPECT_EQ(ivra->session().saveState(), before);
}

TEST_F(IvraInProcess, UserPresetsWithoutFactoryTable)
{
    EXPECT_TRUE(ivra->factoryPresets().empty());
    EXPECT_EQ(ivra->session().presets().folder(), folder + "/com.kavlo.ivra");
    ivra->session().editFromText(2, "50");
    ASSERT_TRUE(ivra->session().savePreset("Narrow"));
    ivra->session().editFromText(2, "150");
    EXPECT_EQ(ivra->session().presetNames(), std::vector<std::string>{"Narrow"});
    ASSERT_EQ(ivra->session().browserEntries().size(), 1u);
    EXPECT_EQ(ivra->session().browserEntries()[0].category, "User");
    ASSERT_TRUE(ivra->session().loadPreset("Narrow"));
    EXPECT_EQ(ivra->params().value(2), 50.0);
    EXPECT_EQ(ivra->session().currentPreset(), "Narrow");
    EXPECT_EQ(ivra->session().history().undo.size(), 3u) << "two typed values and one preset load";
}

} // namespace
