#pragma once
// The developer's frame capture: environment variables, each holding a PNG path (or a folder
// for VEL_SHOT_FRAMES), pick the frames of an editor window that are written as images, and
// VEL_SHOT also asks for one statistics line when the window closes. Without any of them
// nothing is written or printed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vel {

// What the frame just drawn showed, for the streak captures.
struct FrameScene {
    bool menuOpen = false;
    bool helpMode = false;
    bool textEntry = false;
    bool browserOpen = false;
};

class FrameCapture {
public:
    // Reads VEL_SHOT_FRAMES once; the other variables are read when their moment comes.
    FrameCapture();

    // [main-thread] Counts the frame just drawn (frameNumber becomes its number, from 1) and
    // returns the paths it is to be written to, in capture order.
    std::vector<std::string> afterFrame(uint32_t& frameNumber, const FrameScene& scene);

    // Arming: the next frames after a host resize, a relayout or an accepted file drop.
    void armResized() { resizedFrames = 0; }
    void armRelayout() { relayoutFrames = 0; }
    void armDrop() { dropFrames = 0; }

    // A streak waits for its second frame: true after its first, while its variable is set, so
    // that an editor with nothing else to draw still draws it.
    bool wantsNextFrame() const;

    // Capture of every frame: forces a redraw at every tick and a fixed frame time.
    bool everyFrame() const { return framesFolder.has_value(); }

    // The line printed when the window closes, only with VEL_SHOT set.
    static bool statisticsWanted();
    // `presentPath` names how frames reach the screen.
    static std::string statisticsLine(uint32_t busiestSecond, uint32_t frameDivider, double frameCostSeconds,
                                      const char* presentPath);

    uint32_t menuFrames = 0;
    uint32_t helpFrames = 0;
    uint32_t editFrames = 0;
    uint32_t browserFrames = 0;
    int32_t resizedFrames = -1;
    int32_t relayoutFrames = -1;
    int32_t dropFrames = -1;
    std::optional<std::string> framesFolder;
};

} // namespace vel
