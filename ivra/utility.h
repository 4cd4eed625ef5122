#pragma once
#include "vel/core/plugin.h"

namespace hox {

// The stereo utility effect: level, balance, width, polarity, swap, mono, DC filter and mute.
class Utility : public vel::Plugin {
public:
    Utility(const clap_host* host, const clap_plugin_descriptor* descriptor);

    void prepareAudio(double sampleRate) override;
    void resetAudio() override;
    void process(const vel::ProcessBlock& block) override;
    std::pair<float, float> editorSize() const override { return {656.0f, 360.0f}; }
    void buildEditor(vel::ui::WidgetHost& host) override;
    vel::ParamDef displayDef(const vel::ParamDef& def) const override;
};

} // namespace hox
