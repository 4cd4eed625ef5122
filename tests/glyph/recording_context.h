#pragma once
// A NanoVG context without OpenGL whose back end records every stroke it is asked to draw.
#include <nanovg.h>

#include <vector>

namespace vel::test {

struct RecordedStroke {
    float width;
    NVGcolor colour;
    int paths; // sub-paths of the stroked path
};

class RecordingContext {
public:
    RecordingContext();
    ~RecordingContext();
    RecordingContext(const RecordingContext&) = delete;
    RecordingContext& operator=(const RecordingContext&) = delete;

    NVGcontext* context() const { return nvg; }
    std::vector<RecordedStroke> strokes;

private:
    NVGcontext* nvg = nullptr;
};

} // namespace vel::test
