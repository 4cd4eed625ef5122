#pragma once
#include "ivra/peak_cells.h"
#include "ivra/signal_path.h"
#include "ivra/tail.h"
#include "ivra/targets.h"
#include "vel/shell/plugin.h"

namespace hox {

// The stereo utility effect: level, balance, width, polarity, swap, mono, DC filter and mute.
class Utility : public vel::Plugin {
public:
    Utility(const clap_host* host, const vel::Product& product);

    void prepareAudio(double sampleRate) override;                                   // [main-thread & !active]
    void resetAudio() override;                                                      // [audio-thread & active]
    void process(const vel::Stretch& stretch) override;                           // [audio-thread & active]
    bool takeValueWithinStretch(vel::ParamIndex index, uint32_t frame) override;            // [audio-thread & active]
    std::pair<float, float> editorSize() const override { return {656.0f, 360.0f}; } // [main-thread]
    void buildEditor(vel::ui::WidgetHost& host) override;                            // [main-thread]
    std::string_view description() const override;                                   // [main-thread]
    vel::ParamDef displayDef(const vel::ParamDef& def) const override;               // [thread-safe]
    // The DC filter's tail while it is on, and the crossover's while bass mono is; 0 with
    // both off. [thread-safe]
    uint32_t tail() const override;

    // What the smoothers glide towards at the current parameter values. [thread-safe]
    Targets currentTargets() const;

    // Raised by the audio thread, taken by the meters. [thread-safe]
    PeakCells& peaks() { return peaks_; }

private:
    PeakCells peaks_;
    // Redoes the targets of the parameters changed since the last look, and only those; false
    // when none changed. [audio-thread]
    bool refreshTargets();
    // The same, handing them to the signal path. [audio-thread]
    void updateTargets();
    // refreshTargets' work for the parameters changed (bit i: index i), apart from it so that
    // the usual case, nothing changed, costs its callers a few instructions. [audio-thread]
    void redoTargets(uint64_t changed);
    // The value taken last within the stretch has reached the store: its targets join the
    // stretch's changes. [audio-thread]
    void scheduleTaken();

    // The most target changes one stretch takes; a value beyond them ends the stretch.
    static constexpr uint32_t kMaxChanges = 256;

    SignalPath signal_;
    // The targets as last handed to the signal path, or as the last change scheduled leaves them.
    Targets targets_;
    // The current stretch's target changes, and the frame of a taken value not yet scheduled.
    TargetChange changes_[kMaxChanges];
    uint32_t changeCount_ = 0;
    bool taken_ = false;
    uint32_t takenFrame_ = 0;
    // Gain's definition as "0 dB Max" shows it: the same travel on a -60..0 scale.
    vel::ParamDef cappedGain_;
    // The filters' tails at the rate prepared (set before any processing, read by both threads).
    Tails tails_;
};

} // namespace hox
