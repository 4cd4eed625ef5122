#include <gtest/gtest.h>

#include <cstdlib>

#include "vel/gfx/frame_capture.h"

namespace vel {
namespace {

const char* const kVariables[] = {"VEL_SHOT",         "VEL_SHOT_FRAMES", "VEL_SHOT_MENU",
                                  "VEL_SHOT_HELP",    "VEL_SHOT_EDIT",   "VEL_SHOT_BROWSER",
                                  "VEL_SHOT_RESIZED", "VEL_SHOT_LAYOUT", "VEL_SHOT_DROP"};

class FrameCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kVariables)
            unsetenv(name);
    }
    void TearDown() override { SetUp(); }

    // The frame numbers (from 1) at which `path` was to be written.
    static std::vector<uint32_t> framesWriting(const std::vector<std::vector<std::string>>& perFrame,
                                               const std::string& path)
    {
        std::vector<uint32_t> frames;
        for (size_t i = 0; i < perFrame.size(); ++i)
            for (const std::string& p : perFrame[i])
                if (p == path)
                    frames.push_back(static_cast<uint32_t>(i + 1));
        return frames;
    }
};

TEST_F(FrameCaptureTest, NothingIsWrittenWithoutTheVariables)
{
    FrameCapture capture;
    uint32_t frame = 0;
    capture.armResized();
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(capture.afterFrame(frame, {true, true, true, true}).empty());
    EXPECT_EQ(frame, 100u);
    EXPECT_FALSE(capture.everyFrame());
    EXPECT_FALSE(FrameCapture::statisticsWanted());
}

TEST_F(FrameCaptureTest, EachMomentCapturesWhenItsVariableSaysSo)
{
    for (const char* name : kVariables)
        if (std::string(name) != "VEL_SHOT_FRAMES")
            setenv(name, (std::string("/shots/") + name + ".png").c_str(), 1);
    FrameCapture capture;
    uint32_t frame = 0;
    std::vector<std::vector<std::string>> perFrame;
    // Frames 1..100: a menu open on 3..12 and again on 20..21; help on 5 only; an entry on 30..31;
    // resized before frame 40 and again before 60; relayout before 50; drop before 70.
    for (uint32_t n = 1; n <= 100; ++n) {
        if (n == 40 || n == 60)
            capture.armResized();
        if (n == 50)
            capture.armRelayout();
        if (n == 70)
            capture.armDrop();
        FrameScene scene;
        scene.menuOpen = (n >= 3 && n <= 12) || (n >= 20 && n <= 21);
        scene.helpMode = n == 5;
        scene.textEntry = n >= 30 && n <= 31;
        perFrame.push_back(capture.afterFrame(frame, scene));
    }
    using F = std::vector<uint32_t>;
    EXPECT_EQ(framesWriting(perFrame, "/shots/VEL_SHOT.png"), F{75});
    EXPECT_EQ(framesWriting(perFrame, "/shots/VEL_SHOT_MENU.png"), (F{4, 21}));
    EXPECT_EQ(framesWriting(perFrame, "/shots/VEL_SHOT_HELP.png"), F{});
    EXPECT_EQ(framesWriting(perFrame, "/shots/VEL_SHOT_EDIT.png"), F{31});
    EXPECT_EQ(framesWriting(perFrame, "/shots/VEL_SHOT_BROWSER.png"), F{});
    EXPECT_EQ(framesWriting(perFrame, "/shots/VEL_SHOT_RESIZED.png"), (F{40, 60}));
    EXPECT_EQ(framesWriting(perFrame, "/shots/VEL_SHOT_LAYOUT.png"), (F{50, 89}));
    EXPECT_EQ(framesWriting(perFrame, "/shots/VEL_SHOT_DROP.png"), F{70});
    EXPECT_TRUE(FrameCapture::statisticsWanted());
}

TEST_F(FrameCaptureTest, FramesFolderNamesEveryFrameFromOne)
{
    setenv("VEL_SHOT_FRAMES", "/tmp/f", 1);
    FrameCapture capture;
    unsetenv("VEL_SHOT_FRAMES"); // read once, when the window is made
    EXPECT_TRUE(capture.everyFrame());
    uint32_t frame = 0;
    EXPECT_EQ(capture.afterFrame(frame, {}), std::vector<std::string>{"/tmp/f/frame-00001.png"});
    EXPECT_EQ(capture.afterFrame(frame, {}), std::vector<std::string>{"/tmp/f/frame-00002.png"});
}

TEST_F(FrameCaptureTest, StatisticsLineFormat)
{
    EXPECT_EQ(FrameCapture::statisticsLine(61, 2, 0.0071234, "copy-sub-buffer"),
              "   frames: 61 in the busiest second, a frame every 2 tick(s), 7.12 ms each, presented by "
              "copy-sub-buffer\n");
}

} // namespace
} // namespace vel
