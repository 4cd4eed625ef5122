#pragma once
#include "vel/shell/plugin.h"

namespace hox {

// A second, small effect on the framework: a stereo gain with balance, width and phase. Unlike
// Ivra it ships factory presets and makes random settings, so its editor carries the preset bar
// and the preset browser.
class DemoGain final : public vel::Plugin {
public:
    DemoGain(const clap_host* host, const vel::Product& product);

    void prepareAudio(double sampleRate) override;                                    // [main-thread & !active]
    void resetAudio() override;                                                       // [audio-thread & active]
    void process(const vel::Stretch& stretch) override;                               // [audio-thread & active]
    std::pair<float, float> editorSize() const override { return {1040.0f, 400.0f}; } // [main-thread]
    void buildEditor(vel::ui::WidgetHost& host) override;                             // [main-thread]
    std::string_view description() const override;                                    // [main-thread]
    bool canRandomize() const override { return true; }                               // [main-thread]
    void diceParams(uint64_t seed) override;                                          // [main-thread]
    void mutateParams(uint64_t seed) override;                                        // [main-thread]

private:
    // The four factors of the stereo matrix the parameters ask for.
    struct Matrix {
        float ll = 1.0f, lr = 0.0f, rl = 0.0f, rr = 1.0f;
    };
    Matrix target() const;

    Matrix now_;         // where the glide stands
    float glide_ = 1.0f; // per-frame share of the way to the target
};

} // namespace hox
