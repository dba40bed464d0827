/*
 * Drives every native GL function from one macro list: DH_GL_FUNCTIONS(X) expands X once per
 * pointer type and name, here into extern declarations, and in GlApi.cpp into null definitions and
 * then into symbol lookups. Setting GL_GLES_PROTOTYPES to 0 ahead of gl3.h leaves its types,
 * constants and PFN pointer types but not its function prototypes. The pointers are shared by the
 * whole program and start null, so native code must see LoadGlApi return true before its first GL
 * call. The web build has neither list nor pointers: the same names resolve to the functions gl3.h
 * declares.
 */
#pragma once

// The GL ES 3 functions the engine calls. Natively they are pointers into the system's
// GL library, which LoadGlApi opens when drawing first begins: a run that never draws
// (--help, the autoplay, the game's tests) starts without loading the GL libraries. The
// web build calls WebGL directly. Include this instead of <GLES3/gl3.h>; engine code in
// namespace dh then calls glClear and the rest as it would the library's own.

#ifndef __EMSCRIPTEN__
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#endif
#include <GLES3/gl3.h>

#include <string>

namespace dh {

// True once every function below can be called; false, with the reason in `whyNot`,
// when the GL library or one of them is missing. Opens the library once.
bool LoadGlApi(std::string* whyNot);

#ifndef __EMSCRIPTEN__
// Each function the engine calls, by its pointer type and name: a function the engine
// starts to call is added here (until it is, the compiler does not know it).
#define DH_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                               \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                 \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                     \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                           \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                         \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                   \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                       \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                             \
    X(PFNGLCLEARPROC, glClear)                                                                               \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                     \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                               \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                               \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                 \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                         \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                     \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                                   \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                 \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                     \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                       \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                       \
    X(PFNGLDISABLEPROC, glDisable)                                                                           \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                     \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                 \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                                               \
    X(PFNGLENABLEPROC, glEnable)                                                                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                           \
    X(PFNGLFLUSHPROC, glFlush)                                                                               \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                           \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                       \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                           \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                         \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                   \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                           \
    X(PFNGLGETERRORPROC, glGetError)                                                                         \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                       \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                 \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                         \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                   \
    X(PFNGLGETSTRINGPROC, glGetString)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                     \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                   \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                   \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                                               \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                     \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                                   \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)                             \
    X(PFNGLSCISSORPROC, glScissor)                                                                           \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                 \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                               \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                       \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                       \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                       \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                       \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                       \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                                                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                         \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                                                   \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                   \
    X(PFNGLVIEWPORTPROC, glViewport)

// Extern makes this a declaration only, so that all files including the header share the one
// variable GlApi.cpp defines; without it each of them would define its own and the link would fail
// on duplicates. X(PFNGLCLEARPROC, glClear) becomes `extern PFNGLCLEARPROC glClear;`. Type and
// name in a list entry must belong together: the loader looks the symbol up by the spelling of the
// name and casts the address to the type, which the compiler cannot check.
#define DH_DECLARE_GL_FUNCTION(type, name) extern type name;
// Expanded inside namespace dh, so the variable is dh::glClear and does not collide with a global
// C function of that name. Unqualified calls in dh find the pointer first; code outside the
// namespace has to qualify the name. Only the helper macro is undefined afterwards:
// DH_GL_FUNCTIONS must stay defined, as GlApi.cpp expands it twice more.
DH_GL_FUNCTIONS(DH_DECLARE_GL_FUNCTION)
#undef DH_DECLARE_GL_FUNCTION
#endif

} // namespace dh
