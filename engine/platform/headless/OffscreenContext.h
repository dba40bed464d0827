#pragma once

#include "engine/platform/headless/PixelImage.h"

#include <memory>
#include <string>

namespace dh {

// An OpenGL ES 3 context with no window and no display: EGL's surfaceless platform
// (Mesa; its software rasteriser when there is no GPU) drawing into a framebuffer
// object of a fixed size, multisampled when the driver can.
class OffscreenContext {
public:
    // Pictures (screenshots, tests) are multisampled wherever the driver can; frames that
    // stand for the window's drop it on a software rasteriser, as the window does.
    enum class Multisampling { Always, UnlessSoftware };

    // None, after a log line saying why, when EGL, the surfaceless platform or GLES 3
    // is missing, or the size is not positive.
    static std::unique_ptr<OffscreenContext> Create(int width, int height,
                                                    Multisampling multisampling = Multisampling::Always);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    // Makes the context current and binds its framebuffer for drawing.
    void Bind();
    // Waits for drawing to finish and returns the picture, top row first.
    PixelImage ReadPixels();
    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string RendererName() const;

private:
    OffscreenContext() = default;

    void* context = nullptr; // EGLContext
    unsigned drawFbo = 0, resolveFbo = 0;
    unsigned colorRb = 0, depthRb = 0, resolveRb = 0;
    int width = 0;
    int height = 0;
};

} // namespace dh
