/*
 * Makes an OpenGL ES 3 context without a window or surface, gives it a framebuffer to draw into,
 * and hands the picture back as pixels. Create loads the EGL and GL functions, opens the shared
 * display, makes the context and then its buffers; a failure at any step returns null. Drawing
 * goes to drawFbo, and ReadPixels copies it through resolveFbo first when it is multisampled. As
 * contexts share one display, Bind must make the right one current before GL calls meant for it.
 */
#include "engine/platform/headless/OffscreenContext.h"

#include "engine/log/Log.h"
#include "engine/platform/headless/EglApi.h"
#include "engine/render/GlApi.h"
#include "engine/render/SoftwareRasteriser.h"

#include <cstring>

namespace dh {
namespace {

// Matches whole words in a space-separated list: a search for EGL_KHR_image in
// "EGL_KHR_image_base" finds the text but rejects it, since an underscore follows. A null list
// counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

// One display for the whole process, opened on first use and never terminated:
// terminating unloads the driver, which costs a reload per screenshot and leaks
// inside the driver.
EGLDisplay SurfacelessDisplay() {
    // A failure is kept as well: EGL_NO_DISPLAY stays for the rest of the process, so later calls
    // neither try nor log again.
    static EGLDisplay display = []() -> EGLDisplay {
        // Without a display this asks for the client extensions; EGL answers null where it does
        // not support that query, which HasExtension reads as none.
        const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) {
            LogTagged("render", "offscreen rendering unavailable: EGL has no surfaceless platform");
            return EGL_NO_DISPLAY;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay d = getPlatformDisplay
                           ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                           : EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            LogTagged("render",
                      "offscreen rendering unavailable: the surfaceless EGL display does not start");
            return EGL_NO_DISPLAY;
        }
        if (!HasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
            LogTagged("render",
                      "offscreen rendering unavailable: EGL cannot make a context current without a surface");
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}

} // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height,
                                                           Multisampling multisampling) {
    if (width <= 0 || height <= 0) {
        LogTagged("render", "offscreen size must be positive");
        return nullptr;
    }
    // SurfacelessDisplay calls through pointers that stay null until LoadEglApi has filled them,
    // so loading comes first.
    if (std::string whyNot; !LoadEglApi(&whyNot) || !LoadGlApi(&whyNot)) {
        LogTagged("render", "offscreen rendering unavailable: " + whyNot);
        return nullptr;
    }
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    // eglCreateContext makes a context for the API bound on this thread, so the choice has to
    // precede it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        LogTagged("render", "offscreen rendering unavailable: EGL has no OpenGL ES");
        return nullptr;
    }
    // EGL_SURFACE_TYPE defaults to window support; 0 lifts that demand, so configurations that
    // cannot draw to a window match too.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        LogTagged("render", "offscreen rendering unavailable: no OpenGL ES 3 configuration");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        LogTagged("render", "offscreen rendering unavailable: no OpenGL ES 3 context");
        return nullptr;
    }
    // From here on the object owns the context, so each early return below releases it through the
    // destructor.
    std::unique_ptr<OffscreenContext> out(new OffscreenContext());
    out->context = context;
    out->width = width;
    out->height = height;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        LogTagged("render", "offscreen rendering unavailable: the context cannot be made current");
        return nullptr;
    }
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width > maxSize || height > maxSize) {
        LogTagged("render", "offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is larger than the driver allows (" + std::to_string(maxSize) + ")");
        return nullptr;
    }
    // A driver limit of 8 gives 4 samples, a limit of 2 gives 2. Zero makes single-sampled storage
    // and skips the resolve buffer below.
    GLsizei samples = std::min(maxSamples, 4);
    if (multisampling == Multisampling::UnlessSoftware && IsSoftwareRasteriser(out->RendererName()))
        samples = 0;
    glGenFramebuffers(1, &out->drawFbo);
    glGenRenderbuffers(1, &out->colorRb);
    glGenRenderbuffers(1, &out->depthRb);
    glBindFramebuffer(GL_FRAMEBUFFER, out->drawFbo);
    glBindRenderbuffer(GL_RENDERBUFFER, out->colorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, out->colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, out->depthRb);
    // Depth needs the same sample count as colour, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, out->depthRb);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (samples > 0) {
        // Multisampled pixels cannot be read back directly: they are resolved into this one.
        glGenFramebuffers(1, &out->resolveFbo);
        glGenRenderbuffers(1, &out->resolveRb);
        glBindFramebuffer(GL_FRAMEBUFFER, out->resolveFbo);
        glBindRenderbuffer(GL_RENDERBUFFER, out->resolveRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, out->resolveRb);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The error flag also catches storage that could not be allocated.
    if (!complete || glGetError() != GL_NO_ERROR) {
        LogTagged("render", "offscreen rendering unavailable: the framebuffer cannot be built");
        return nullptr;
    }
    // With multisampling resolveFbo is still bound here; this puts drawFbo back for the caller's
    // drawing.
    out->Bind();
    return out;
}

OffscreenContext::~OffscreenContext() {
    EGLDisplay display = SurfacelessDisplay();
    if (!context)
        return;
    // The buffer names belong to this context, so it must be current while they are deleted. GL
    // ignores a zero name, which covers a resolve buffer never made.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context))) {
        glDeleteFramebuffers(1, &drawFbo);
        glDeleteFramebuffers(1, &resolveFbo);
        GLuint rbs[] = {colorRb, depthRb, resolveRb};
        glDeleteRenderbuffers(3, rbs);
    }
    // EGL puts off destroying a context that is still current, so it is released first. Afterwards
    // no context is current on this thread, even if another one was before.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context));
}

void OffscreenContext::Bind() {
    eglMakeCurrent(SurfacelessDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context));
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
}

PixelImage OffscreenContext::ReadPixels() {
    Bind();
    GLuint source = drawFbo;
    if (resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    // GL's first row is the bottom one; image files start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Rows swap from the outside in: with height 5, rows 0 and 4, then 1 and 3, while the middle
    // row stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + static_cast<long>(static_cast<size_t>(y) * row),
                         image.rgba.begin() + static_cast<long>(static_cast<size_t>(y + 1) * row),
                         image.rgba.begin() + static_cast<long>(static_cast<size_t>(height - 1 - y) * row));
    return image;
}

std::string OffscreenContext::RendererName() const {
    // Asks whichever context is current, so the answer is about this one only while it is bound;
    // Create calls it after eglMakeCurrent.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace dh
