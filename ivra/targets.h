#pragma once
#include <cstdint>

namespace hox {

// What the nine smoothers glide towards, worked out from the parameters when they change.
// The defaults are those of the parameters' defaults: unity, centred, stereo.
struct Targets {
    float master = 1.0f;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    float width = 1.0f;
    float leftPolarity = 1.0f;
    float rightPolarity = 1.0f;
    float swap = 0.0f;
    float full = 0.0f;
    float bass = 0.0f;
};

// New targets from a frame of a stretch on, relative to its first frame.
struct TargetChange {
    uint32_t frame = 0;
    Targets targets;
};

// In double precision, then stored as floats. gainLevelDb is Gain's display value (the capped
// level when "0 dB Max" is on); balance -100..100, widthPercent 0..200, the switches 0/1 and
// mono 0 Off, 1 Full, 2 Bass. [thread-safe]
Targets makeTargets(double gainLevelDb, double balance, double widthPercent, double phaseLeft, double phaseRight,
                    double swap, double mono, double mute);

// The parts of makeTargets, each from only the parameters it depends on, so that a changed
// parameter redoes its own part and nothing else. [thread-safe]
float masterTarget(double gainLevelDb, double mute);
// The float nearest 10^(gainLevelDb / 20), as static_cast<float>(std::pow(10.0, gainLevelDb / 20.0)).
float levelFromDb(double gainLevelDb);
void setBalanceTargets(Targets& t, double balance);
inline float widthTarget(double widthPercent) { return static_cast<float>(widthPercent / 100.0); }
inline float polarityTarget(double phase) { return phase > 0.5 ? -1.0f : 1.0f; }
inline float swapTarget(double swap) { return swap > 0.5 ? 1.0f : 0.0f; }
void setMonoTargets(Targets& t, double mono);

} // namespace hox
