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
    ivra->beginEdit(0);
    for (int i = 1; i <= 100; ++i)
        ivra->performEdit(0, 0.06 * i);
    ivra->endEdit(0);
    ASSERT_EQ(ivra->history().undo.size(), 1u);
    ivra->undo();
    EXPECT_EQ(ivra->params().value(0), 0.0);
    ivra->redo();
    EXPECT_DOUBLE_EQ(ivra->params().value(0), 6.0);
}

TEST_F(IvraInProcess, DiceAndMutateOnlyClearTheName)
{
    EXPECT_FALSE(ivra->canRandomize());
    const std::string before = ivra->saveState();
    ivra->setCurrentPreset("Warm");
    ivra->dice();
    EXPECT_EQ(ivra->currentPreset(), "");
    ivra->setCurrentPreset("Warm");
    ivra->mutate();
    EXPECT_EQ(ivra->currentPreset(), "");
    EXPECT_TRUE(ivra->history().undo.empty());
    EXPECT_EQ(ivra->saveState(), before);
}

TEST_F(IvraInProcess, UserPresetsWithoutFactoryTable)
{
    EXPECT_TRUE(ivra->factoryPresets().empty());
    EXPECT_EQ(ivra->presets().folder(), folder + "/com.kavlo.ivra");
    ivra->editFromText(2, "50");
    ASSERT_TRUE(ivra->savePreset("Narrow"));
    ivra->editFromText(2, "150");
    EXPECT_EQ(ivra->presetNames(), std::vector<std::string>{"Narrow"});
    ASSERT_EQ(ivra->browserEntries().size(), 1u);
    EXPECT_EQ(ivra->browserEntries()[0].category, "User");
    ASSERT_TRUE(ivra->loadPreset("Narrow"));
    EXPECT_EQ(ivra->params().value(2), 50.0);
    EXPECT_EQ(ivra->currentPreset(), "Narrow");
    EXPECT_EQ(ivra->history().undo.size(), 3u) << "two typed values and one preset load";
}

} // namespace
