#pragma once
#include <cstdint>

namespace vel {

// One note that falls into a stretch; time is relative to the stretch's first frame.
struct NoteEvent {
    uint32_t time = 0;
    bool on = false;
    int16_t key = 0;
    int16_t channel = 0;
    float velocity = 0.0f;
    int32_t noteId = -1;
};

// The host's transport as the effect reads it at a stretch's first frame.
struct TransportState {
    bool playing = false;
    double tempo = 120.0;
    double beat = 0.0;
    double barStart = 0.0;
    int32_t timeSigNum = 4;
    int32_t timeSigDen = 4;
};

// One stretch of frames between events, as the effect's process receives it.
// Parameter values are constant for the whole stretch, but for those the effect takes within
// it (Plugin::takeValueWithinStretch).
struct Stretch : TransportState {
    const float* inL = nullptr;
    const float* inR = nullptr;
    float* outL = nullptr;
    float* outR = nullptr;
    uint32_t frames = 0;
    const float* sideL = nullptr;
    const float* sideR = nullptr;
    const NoteEvent* notes = nullptr;
    uint64_t noteCount = 0;
};

} // namespace vel
