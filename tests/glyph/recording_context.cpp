/*
 * Gives NanoVG a back end that draws nothing: its callbacks report success or do nothing, except
 * stroke, which appends to the RecordingContext passed as userPtr. The constructor opens a frame
 * at once, so that a test can begin a path straight away, and the destructor drops that frame
 * before it deletes the context.
 */
#include "tests/glyph/recording_context.h"

namespace vel::test {

namespace {

// nvgCreateInternal fails on a zero from here or from createTexture, which it calls for its font
// atlas.
int create(void*, void*) { return 1; }
int createTexture(void*, int, int, int, int, const unsigned char*) { return 1; }
int deleteTexture(void*, int) { return 1; }
int updateTexture(void*, int, int, int, int, int, const unsigned char*) { return 1; }
int textureSize(void*, int, int* w, int* h)
{
    *w = *h = 512;
    return 1;
}
void viewport(void*, float, float, float) {}
void cancel(void*) {}
void flush(void*) {}
void fill(void*, NVGpaint*, NVGcompositeOperationState, NVGscissor*, float, const float*, const NVGpath*, int) {}
void stroke(void* user, NVGpaint* paint, NVGcompositeOperationState, NVGscissor*, float, float width, const NVGpath*,
            int npaths)
{
    // A plain stroke colour arrives as the paint's inner colour.
    static_cast<RecordingContext*>(user)->strokes.push_back({width, paint->innerColor, npaths});
}
void triangles(void*, NVGpaint*, NVGcompositeOperationState, NVGscissor*, const NVGvertex*, int, float) {}
void remove(void*) {}

} // namespace

RecordingContext::RecordingContext()
{
    NVGparams params{};
    // NanoVG keeps this address, so the object has to stay where it was built.
    params.userPtr = this;
    params.edgeAntiAlias = 1;
    params.renderCreate = create;
    params.renderCreateTexture = createTexture;
    params.renderDeleteTexture = deleteTexture;
    params.renderUpdateTexture = updateTexture;
    params.renderGetTextureSize = textureSize;
    params.renderViewport = viewport;
    params.renderCancel = cancel;
    params.renderFlush = flush;
    params.renderFill = fill;
    params.renderStroke = stroke;
    params.renderTriangles = triangles;
    params.renderDelete = remove;
    nvg = nvgCreateInternal(&params, nullptr);
    if (nvg)
        nvgBeginFrame(nvg, 256, 256, 1.0f);
}

RecordingContext::~RecordingContext()
{
    if (nvg) {
        nvgCancelFrame(nvg);
        nvgDeleteInternal(nvg);
    }
}

} // namespace vel::test
