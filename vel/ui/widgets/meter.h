#pragma once
// A stereo peak meter: two columns of segments, green up to -12 dB, yellow up to -3 dB, red
// above, a held peak segment per channel and a readout of the higher held peak. It takes no
// clicks but explains itself in help mode.
#include "vel/ui/widget.h"
#include "vel/ui/widgets/meter_channel.h"
#include "vel/ui/widgets/meter_style.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace vel::ui {

class Meter : public Widget {
public:
    static constexpr float greenBelowDb = -12.0f;
    static constexpr float yellowBelowDb = -3.0f;
    static constexpr const char* helpText =
        "The peak level of the left and right channel: green up to -12 dB, yellow up to -3 dB, red above. The highest "
        "peak stays lit a moment and the number shows it, red above 0 dB, where a mix bus would clip.";

    // The sources are the cells the audio thread raises; the meter empties them every frame.
    Meter(Rect bounds, std::string label, std::atomic<float>* left, std::atomic<float>* right, MeterStyle style);

    // All [main-thread].
    void draw(NVGcontext* context) override;
    void tick(double dt) override;
    bool animating() const override;
    // Only what a person sees change: segments lit or put out, a held segment that moved, the
    // readout's text or colour. A level that moves within one segment changes nothing.
    void damageLook(Damage& damage, bool wasAnimating) const override;
    bool interactive() const override { return false; }
    bool showsParam(uint32_t) const override { return false; }
    std::optional<Help> help() const override;

    // "-inf" at or below the floor, else one decimal.
    static std::string readoutText(float db);
    // Red above 0 dB, where a mix would clip; grey for silence; else the theme's value colour.
    static uint32_t readoutRgb(float db);

    std::string label;
    MeterChannel channel[2];
    MeterStyle style;

private:
    // What a draw shows of the levels.
    struct Look {
        int lit[2] = {0, 0};
        int held[2] = {-1, -1}; // -1: no held segment
        std::string readout;
        uint32_t readoutRgb = 0;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    // The segments j0..j1 (inclusive) of column c, in logical units.
    Rect segmentsBox(int c, int j0, int j1) const;
    Rect readoutBox() const;

    Look drawn; // as the last draw showed it
    bool everDrawn = false;
};

} // namespace vel::ui
