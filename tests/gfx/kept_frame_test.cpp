// The editor's kept frame in a headless OpenGL context: made anew whenever either side of the
// editor's pixel size changes, deleting what it made when released or remade, and leaving the
// caller's framebuffer bound as it was.
#include "vel/gfx/kept_frame.h"
#include "vel/platform/gl_loader.h"
#include "vel/platform/headless_gl.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

namespace vel {
namespace {

constexpr int kWidth = 64, kHeight = 48;

class KeptFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl.create(kWidth, kHeight))
            GTEST_SKIP() << "no headless OpenGL context here";
        isFramebuffer = reinterpret_cast<IsName>(eglGetProcAddress("glIsFramebuffer"));
        isRenderbuffer = reinterpret_cast<IsName>(eglGetProcAddress("glIsRenderbuffer"));
        ASSERT_TRUE(isFramebuffer && isRenderbuffer);
    }
    void TearDown() override { frame.release(); }

    // The GL objects alive among the first names, as the context counts them.
    int liveObjects() const
    {
        int live = 0;
        for (GLuint name = 1; name < 256; ++name)
            live += (isFramebuffer(name) ? 1 : 0) + (isRenderbuffer(name) ? 1 : 0);
        return live;
    }
    GLint boundFramebuffer() const
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }
    // Whether the kept frame, filled and presented into the context's own framebuffer, reaches
    // the pixel (x, y) counted from the bottom left, as GL counts.
    bool presentsPixel(int x, int y)
    {
        gl.bindFramebuffer();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        frame.bind();
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        frame.presentTo(gl.framebuffer());
        const std::vector<uint8_t> pixels = gl.readPixels();
        return pixels[(static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4] == 255;
    }

    using IsName = GLboolean (*)(GLuint);
    platform::HeadlessGl gl;
    KeptFrame frame;
    IsName isFramebuffer = nullptr;
    IsName isRenderbuffer = nullptr;
};

TEST_F(KeptFrameTest, IsMadeAnewWhenEitherSideChanges)
{
    struct Case {
        int width, height;
        bool remade;
    };
    const Case cases[] = {{40, 30, true},  {40, 30, false}, {40, 36, true},
                          {48, 36, true},  {48, 36, false}, {20, 36, true}, {20, 12, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(frame.ensure(c.width, c.height), c.remade) << c.width << " x " << c.height;
        ASSERT_TRUE(frame.ready());
        EXPECT_TRUE(presentsPixel(c.width - 1, c.height - 1)) << c.width << " x " << c.height;
        EXPECT_FALSE(presentsPixel(c.width, c.height - 1)) << c.width << " x " << c.height;
    }
}

TEST_F(KeptFrameTest, ReleasingOrRemakingItDeletesWhatItMade)
{
    const int before = liveObjects();
    ASSERT_TRUE(frame.ensure(40, 30));
    const int made = liveObjects();
    EXPECT_EQ(made, before + 3) << "a framebuffer, its colour and its depth-stencil buffer";
    ASSERT_TRUE(frame.ensure(40, 36));
    ASSERT_TRUE(frame.ensure(48, 36));
    EXPECT_EQ(liveObjects(), made);
    frame.release();
    EXPECT_FALSE(frame.ready());
    EXPECT_EQ(liveObjects(), before);
}

TEST_F(KeptFrameTest, MakingItLeavesTheCallersFramebufferBound)
{
    gl.bindFramebuffer();
    const GLint caller = boundFramebuffer();
    ASSERT_NE(caller, 0);
    ASSERT_TRUE(frame.ensure(40, 30));
    EXPECT_EQ(boundFramebuffer(), caller);
    ASSERT_TRUE(frame.ensure(40, 36));
    EXPECT_EQ(boundFramebuffer(), caller);
}

} // namespace
} // namespace vel
