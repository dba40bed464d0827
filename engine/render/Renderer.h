#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Viewport.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace dh {

struct RendererConfig {
    // Text is skipped, after one log line, when this is empty or no usable font.
    std::filesystem::path fontFile = GlyphAtlas::DefaultFontFile();
};

// Draws a DrawList with OpenGL ES 3 (or WebGL2) into the framebuffer that is bound:
// sky and sea, flat-shaded meshes in one sun and an ambient sky, blob shadows,
// particles, then the screen overlay. Needs its context current from creation to
// destruction. Meshes are uploaded on first sight and dropped once nothing else
// holds them.
class Renderer {
public:
    // None, after a log line, when the GL context cannot build the programs.
    static std::unique_ptr<Renderer> Create(const RendererConfig& config = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the framebuffer (framebufferWidth x framebufferHeight pixels) to black
    // and draws the frame inside `viewport`; overlay pixels count from its corner.
    void Render(const DrawList& list, int framebufferWidth, int framebufferHeight, const Viewport& viewport);
    void Render(const DrawList& list, int framebufferWidth, int framebufferHeight) {
        Render(list, framebufferWidth, framebufferHeight, {0, 0, framebufferWidth, framebufferHeight});
    }

    // The font text is laid out with, for measuring; none when text is off.
    const GlyphAtlas* Font() const;
    // Meshes on the GPU now (after the last Render).
    size_t UploadedMeshCount() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace dh
