#include "tests/shell/recording_plugin.h"

namespace vel::testing {

const clap_plugin_descriptor& recordingDescriptor()
{
    static const char* const features[] = {"audio-effect", nullptr};
    static const clap_plugin_descriptor descriptor = {
        CLAP_VERSION_INIT, "com.example.recorder", "Recorder", "Example", "", "", "", "0.1", "records stretches",
        features};
    return descriptor;
}

RecordingPlugin::RecordingPlugin(const clap_host* host, std::span<const ParamDef> defs, Kind pluginKind)
    : Plugin(host, {.descriptor = &recordingDescriptor(), .params = defs, .kind = pluginKind})
{}

ParamDef RecordingPlugin::displayDef(const ParamDef& def) const
{
    const ParamDef* range = params().find(1);
    if (def.id != 0 || !range || !isStepped(range->kind) || params().value(1) < 0.5)
        return def;
    ParamDef half = def;
    half.max = def.min + (def.max - def.min) / 2.0;
    return half;
}

bool RecordingPlugin::takeValueWithinStretch(ParamIndex index, uint32_t frame)
{
    if (takesWithin)
        taken.emplace_back(frame, params().valueAt(index));
    return takesWithin;
}

void RecordingPlugin::process(const vel::Stretch& block)
{
    Stretch stretch;
    stretch.offset = static_cast<uint32_t>(block.outL - const_cast<float*>(blockStart));
    stretch.frames = block.frames;
    stretch.value = params().valueAt(ParamIndex(0));
    stretch.notes.assign(block.notes, block.notes + block.noteCount);
    stretch.playing = block.playing;
    stretch.beat = block.beat;
    stretch.tempo = block.tempo;
    stretch.sideL = block.sideL;
    stretch.sideR = block.sideR;
    stretches.push_back(stretch);
    for (uint32_t i = 0; i < block.frames; ++i) {
        block.outL[i] = block.inL[i] * 2.0f;
        block.outR[i] = block.inR[i] * 2.0f;
    }
}

} // namespace vel::testing
