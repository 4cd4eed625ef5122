#pragma once
#include "ivra/peak_cells.h"
#include "ivra/signal_path.h"
#include "ivra/targets.h"
#include "vel/shell/plugin.h"

namespace hox {

// The stereo utility effect: level, balance, width, polarity, swap, mono, DC filter and mute.
class Utility : public vel::Plugin {
public:
    Utility(const clap_host* host, const clap_plugin_descriptor* descriptor);

    void prepareAudio(double sampleRate) override;         // [main-thread]
    void resetAudio() override;                            // [audio-thread]
    void process(const vel::ProcessBlock& block) override; // [audio-thread]
    std::pair<float, float> editorSize() const override { return {656.0f, 360.0f}; }
    void buildEditor(vel::ui::WidgetHost& host) override;
    std::string_view description() const override;
    vel::ParamDef displayDef(const vel::ParamDef& def) const override;

    // What the smoothers glide towards at the current parameter values. [any-thread]
    Targets currentTargets() const;

    // Every smoother lands on the target of the current parameter values at once, so that the
    // next stretch starts there without a glide. [audio-thread]
    void snapToTargets();

    // Raised by the audio thread, taken by the meters.
    PeakCells peaks;

private:
    // Redoes the targets of the parameters changed since the last stretch, and only those.
    void updateTargets(); // [audio-thread]

    SignalPath signal_;
    // The targets as last handed to the signal path.
    Targets targets_;
    // Gain's definition as "0 dB Max" shows it: the same travel on a -60..0 scale.
    vel::ParamDef cappedGain_;
};

} // namespace hox
