#include "ivra/utility.h"

#include <cstring>

#include "ivra/param_table.h"

namespace hox {

Utility::Utility(const clap_host* host, const clap_plugin_descriptor* descriptor)
    : vel::Plugin(host, descriptor, utilityParams())
{
}

void Utility::prepareAudio(double) {}

void Utility::resetAudio() {}

void Utility::process(const vel::ProcessBlock& block)
{
    if (block.outL != block.inL)
        std::memmove(block.outL, block.inL, sizeof(float) * block.frames);
    if (block.outR != block.inR)
        std::memmove(block.outR, block.inR, sizeof(float) * block.frames);
}

void Utility::buildEditor(vel::ui::WidgetHost&) {}

// "0 dB Max" shows and types Gain on a -60..0 scale over the same travel.
vel::ParamDef Utility::displayDef(const vel::ParamDef& def) const
{
    vel::ParamDef display = def;
    if (def.id == kGain && params.value(kGainCap) > 0.5)
        display.max = 0.0;
    return display;
}

} // namespace hox
