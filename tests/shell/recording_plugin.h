#pragma once
#include <vector>

#include "vel/shell/plugin.h"

namespace vel::testing {

// A plug-in that remembers every stretch the frame hands it, with the parameter value in force.
class RecordingPlugin : public Plugin {
public:
    struct Stretch {
        uint32_t offset; // frames from the block's start
        uint32_t frames;
        double value; // parameter 0 during the stretch
        std::vector<NoteEvent> notes;
        bool playing;
        double beat;
        double tempo;
        const float* sideL;
        const float* sideR;
    };

    RecordingPlugin(const clap_host* host, std::span<const ParamDef> defs, Kind pluginKind = Effect);

    void prepareAudio(double rate) override { prepared.push_back(rate); }
    void process(const vel::Stretch& block) override;
    std::pair<float, float> editorSize() const override { return {100.0f, 50.0f}; }
    void buildEditor(ui::WidgetHost&) override {}

    uint32_t latency() const override { return latencyNow; }
    bool hasSidechain() const override { return sidechain; }
    // A range switch, as Ivra's "0 dB Max": with a switch as parameter 1 on, parameter 0 shows
    // half its range.
    ParamDef displayDef(const ParamDef& def) const override;
    // With takesWithin, every value is taken within its stretch; each is recorded as its frame
    // and the stored value it comes after.
    bool takeValueWithinStretch(ParamIndex index, uint32_t frame) override;

    uint32_t latencyNow = 0;
    bool sidechain = false;
    const float* blockStart = nullptr;
    std::vector<Stretch> stretches;
    std::vector<double> prepared;
    bool takesWithin = false;
    std::vector<std::pair<uint32_t, double>> taken;
};

const clap_plugin_descriptor& recordingDescriptor();

} // namespace vel::testing
