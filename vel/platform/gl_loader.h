#pragma once
// The OpenGL entry points the drawing library and the editor call, loaded at run time from the
// current context. Include this instead of any system GL header: every glFoo below is a macro
// for a loaded pointer, so a prototype of the same name from another header would not compile.
#include "vel/platform/windows_api.h"
#include <GL/glcorearb.h>

#define VEL_GL_FUNCTIONS(X)                                                                                            \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                             \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                                 \
    X(PFNGLBINDBUFFERRANGEPROC, BindBufferRange)                                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                       \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                               \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                       \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                                   \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                         \
    X(PFNGLCLEARPROC, Clear)                                                                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                                 \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                                             \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                           \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                             \
    X(PFNGLCULLFACEPROC, CullFace)                                                                                     \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                                 \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                           \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                                 \
    X(PFNGLDISABLEPROC, Disable)                                                                                       \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                                     \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                                 \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                                                                 \
    X(PFNGLENABLEPROC, Enable)                                                                                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                       \
    X(PFNGLFINISHPROC, Finish)                                                                                         \
    X(PFNGLFLUSHPROC, Flush)                                                                                           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                                       \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                             \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                                 \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                                     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                       \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                                         \
    X(PFNGLGETERRORPROC, GetError)                                                                                     \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                               \
    X(PFNGLGETSTRINGPROC, GetString)                                                                                   \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, GetUniformBlockIndex)                                                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                                 \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                               \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                                                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                                 \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                               \
    X(PFNGLSCISSORPROC, Scissor)                                                                                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                             \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                                                               \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                                                               \
    X(PFNGLSTENCILOPPROC, StencilOp)                                                                                   \
    X(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate)                                                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                   \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv)                                                                                 \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                                 \
    X(PFNGLUNIFORMBLOCKBINDINGPROC, UniformBlockBinding)                                                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                               \
    X(PFNGLVIEWPORTPROC, Viewport)

namespace vel::platform {

struct GlFunctions {
#define VEL_GL_MEMBER(type, name) type name = nullptr;
    VEL_GL_FUNCTIONS(VEL_GL_MEMBER)
#undef VEL_GL_MEMBER
};

// The table the macros below call through; filled by loadGlFunctions.
extern GlFunctions glFunctions;

// Loads every entry point from the context current on this thread. Returns false, and leaves
// the table empty, when any of them is missing. [main-thread]
bool loadGlFunctions();

// Whether the last load succeeded. [main-thread]
bool glFunctionsLoaded();

} // namespace vel::platform

#define glActiveTexture ::vel::platform::glFunctions.ActiveTexture
#define glAttachShader ::vel::platform::glFunctions.AttachShader
#define glBindAttribLocation ::vel::platform::glFunctions.BindAttribLocation
#define glBindBuffer ::vel::platform::glFunctions.BindBuffer
#define glBindBufferRange ::vel::platform::glFunctions.BindBufferRange
#define glBindFramebuffer ::vel::platform::glFunctions.BindFramebuffer
#define glBindRenderbuffer ::vel::platform::glFunctions.BindRenderbuffer
#define glBindTexture ::vel::platform::glFunctions.BindTexture
#define glBindVertexArray ::vel::platform::glFunctions.BindVertexArray
#define glBlendFuncSeparate ::vel::platform::glFunctions.BlendFuncSeparate
#define glBlitFramebuffer ::vel::platform::glFunctions.BlitFramebuffer
#define glBufferData ::vel::platform::glFunctions.BufferData
#define glCheckFramebufferStatus ::vel::platform::glFunctions.CheckFramebufferStatus
#define glClear ::vel::platform::glFunctions.Clear
#define glClearColor ::vel::platform::glFunctions.ClearColor
#define glClearStencil ::vel::platform::glFunctions.ClearStencil
#define glColorMask ::vel::platform::glFunctions.ColorMask
#define glCompileShader ::vel::platform::glFunctions.CompileShader
#define glCreateProgram ::vel::platform::glFunctions.CreateProgram
#define glCreateShader ::vel::platform::glFunctions.CreateShader
#define glCullFace ::vel::platform::glFunctions.CullFace
#define glDeleteBuffers ::vel::platform::glFunctions.DeleteBuffers
#define glDeleteFramebuffers ::vel::platform::glFunctions.DeleteFramebuffers
#define glDeleteProgram ::vel::platform::glFunctions.DeleteProgram
#define glDeleteRenderbuffers ::vel::platform::glFunctions.DeleteRenderbuffers
#define glDeleteShader ::vel::platform::glFunctions.DeleteShader
#define glDeleteTextures ::vel::platform::glFunctions.DeleteTextures
#define glDeleteVertexArrays ::vel::platform::glFunctions.DeleteVertexArrays
#define glDisable ::vel::platform::glFunctions.Disable
#define glDisableVertexAttribArray ::vel::platform::glFunctions.DisableVertexAttribArray
#define glDrawArrays ::vel::platform::glFunctions.DrawArrays
#define glDrawBuffer ::vel::platform::glFunctions.DrawBuffer
#define glEnable ::vel::platform::glFunctions.Enable
#define glEnableVertexAttribArray ::vel::platform::glFunctions.EnableVertexAttribArray
#define glFinish ::vel::platform::glFunctions.Finish
#define glFlush ::vel::platform::glFunctions.Flush
#define glFramebufferRenderbuffer ::vel::platform::glFunctions.FramebufferRenderbuffer
#define glFramebufferTexture2D ::vel::platform::glFunctions.FramebufferTexture2D
#define glFrontFace ::vel::platform::glFunctions.FrontFace
#define glGenBuffers ::vel::platform::glFunctions.GenBuffers
#define glGenFramebuffers ::vel::platform::glFunctions.GenFramebuffers
#define glGenRenderbuffers ::vel::platform::glFunctions.GenRenderbuffers
#define glGenTextures ::vel::platform::glFunctions.GenTextures
#define glGenVertexArrays ::vel::platform::glFunctions.GenVertexArrays
#define glGenerateMipmap ::vel::platform::glFunctions.GenerateMipmap
#define glGetError ::vel::platform::glFunctions.GetError
#define glGetIntegerv ::vel::platform::glFunctions.GetIntegerv
#define glGetProgramInfoLog ::vel::platform::glFunctions.GetProgramInfoLog
#define glGetProgramiv ::vel::platform::glFunctions.GetProgramiv
#define glGetShaderInfoLog ::vel::platform::glFunctions.GetShaderInfoLog
#define glGetShaderiv ::vel::platform::glFunctions.GetShaderiv
#define glGetString ::vel::platform::glFunctions.GetString
#define glGetUniformBlockIndex ::vel::platform::glFunctions.GetUniformBlockIndex
#define glGetUniformLocation ::vel::platform::glFunctions.GetUniformLocation
#define glLinkProgram ::vel::platform::glFunctions.LinkProgram
#define glPixelStorei ::vel::platform::glFunctions.PixelStorei
#define glReadBuffer ::vel::platform::glFunctions.ReadBuffer
#define glReadPixels ::vel::platform::glFunctions.ReadPixels
#define glRenderbufferStorage ::vel::platform::glFunctions.RenderbufferStorage
#define glScissor ::vel::platform::glFunctions.Scissor
#define glShaderSource ::vel::platform::glFunctions.ShaderSource
#define glStencilFunc ::vel::platform::glFunctions.StencilFunc
#define glStencilMask ::vel::platform::glFunctions.StencilMask
#define glStencilOp ::vel::platform::glFunctions.StencilOp
#define glStencilOpSeparate ::vel::platform::glFunctions.StencilOpSeparate
#define glTexImage2D ::vel::platform::glFunctions.TexImage2D
#define glTexParameteri ::vel::platform::glFunctions.TexParameteri
#define glTexSubImage2D ::vel::platform::glFunctions.TexSubImage2D
#define glUniform1i ::vel::platform::glFunctions.Uniform1i
#define glUniform2fv ::vel::platform::glFunctions.Uniform2fv
#define glUniform4fv ::vel::platform::glFunctions.Uniform4fv
#define glUniformBlockBinding ::vel::platform::glFunctions.UniformBlockBinding
#define glUseProgram ::vel::platform::glFunctions.UseProgram
#define glVertexAttribPointer ::vel::platform::glFunctions.VertexAttribPointer
#define glViewport ::vel::platform::glFunctions.Viewport
