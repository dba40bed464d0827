#pragma once

// The EGL functions of the offscreen context: pointers into the system's EGL library,
// which LoadEglApi opens when the first context is made, so that a run that draws
// nothing never loads it. Include this instead of <EGL/egl.h>.

#ifndef EGL_EGL_PROTOTYPES
#define EGL_EGL_PROTOTYPES 0
#endif
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace dh {

// True once every function below can be called; false, with the reason in `whyNot`,
// when the EGL library or one of them is missing. Opens the library once.
bool LoadEglApi(std::string* whyNot);

#define DH_EGL_FUNCTIONS(X)                                                                                  \
    X(PFNEGLBINDAPIPROC, eglBindAPI)                                                                         \
    X(PFNEGLCHOOSECONFIGPROC, eglChooseConfig)                                                               \
    X(PFNEGLCREATECONTEXTPROC, eglCreateContext)                                                             \
    X(PFNEGLDESTROYCONTEXTPROC, eglDestroyContext)                                                           \
    X(PFNEGLGETPROCADDRESSPROC, eglGetProcAddress)                                                           \
    X(PFNEGLINITIALIZEPROC, eglInitialize)                                                                   \
    X(PFNEGLMAKECURRENTPROC, eglMakeCurrent)                                                                 \
    X(PFNEGLQUERYSTRINGPROC, eglQueryString)

#define DH_DECLARE_EGL_FUNCTION(type, name) extern type name;
DH_EGL_FUNCTIONS(DH_DECLARE_EGL_FUNCTION)
#undef DH_DECLARE_EGL_FUNCTION

} // namespace dh
