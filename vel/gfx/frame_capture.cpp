#include "vel/gfx/frame_capture.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vel {
namespace {

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

// A streak counts the consecutive frames of one condition and captures its second frame, so
// a menu that stays open is photographed once, after it has settled.
void streak(uint32_t& counter, bool on, const char* name, std::vector<std::string>& paths)
{
    counter = on ? counter + 1 : 0;
    if (counter == 2)
        if (auto path = variable(name))
            paths.push_back(*path);
}

// An armed counter runs on after its captures; only re-arming captures again.
void armed(int32_t& counter, std::initializer_list<int32_t> moments, const char* name, std::vector<std::string>& paths)
{
    if (counter < 0)
        return;
    int32_t r = counter;
    counter = r + 1;
    for (int32_t moment : moments)
        if (r == moment)
            if (auto path = variable(name))
                paths.push_back(*path);
}

} // namespace

FrameCapture::FrameCapture() : framesFolder(variable("VEL_SHOT_FRAMES")) {}

std::vector<std::string> FrameCapture::afterFrame(uint32_t& frameNumber, const FrameScene& scene)
{
    std::vector<std::string> paths;
    uint32_t n = frameNumber;
    frameNumber = n + 1;
    if (n == 74)
        if (auto path = variable("VEL_SHOT"))
            paths.push_back(*path);
    if (framesFolder) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%05u", frameNumber);
        paths.push_back(*framesFolder + name + ".png");
    }
    streak(menuFrames, scene.menuOpen, "VEL_SHOT_MENU", paths);
    streak(helpFrames, scene.helpMode, "VEL_SHOT_HELP", paths);
    streak(editFrames, scene.textEntry, "VEL_SHOT_EDIT", paths);
    streak(browserFrames, scene.browserOpen, "VEL_SHOT_BROWSER", paths);
    armed(resizedFrames, {0}, "VEL_SHOT_RESIZED", paths);
    armed(relayoutFrames, {0, 39}, "VEL_SHOT_LAYOUT", paths);
    armed(dropFrames, {0}, "VEL_SHOT_DROP", paths);
    return paths;
}

bool FrameCapture::wantsNextFrame() const
{
    const std::pair<uint32_t, const char*> streaks[] = {
        {menuFrames, "VEL_SHOT_MENU"}, {helpFrames, "VEL_SHOT_HELP"}, {editFrames, "VEL_SHOT_EDIT"},
        {browserFrames, "VEL_SHOT_BROWSER"}};
    for (const auto& [frames, name] : streaks)
        if (frames == 1 && std::getenv(name))
            return true;
    return false;
}

bool FrameCapture::statisticsWanted() { return std::getenv("VEL_SHOT") != nullptr; }

std::string FrameCapture::statisticsLine(uint32_t busiestSecond, uint32_t frameDivider, double frameCostSeconds,
                                         const char* presentPath)
{
    char line[200];
    std::snprintf(line, sizeof line,
                  "   frames: %u in the busiest second, a frame every %u tick(s), %.2f ms each, presented by %s\n",
                  busiestSecond, frameDivider, frameCostSeconds * 1000.0, presentPath ? presentPath : "?");
    return line;
}

} // namespace vel
