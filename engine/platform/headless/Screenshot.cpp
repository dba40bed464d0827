/*
 * Draws one frame into an offscreen GL context and returns the picture or saves it as a PNG. The
 * public functions meet in one template, which creates the context, then the renderer, then asks a
 * callback for the draw list. Each call builds and drops its own context and renderer, and a
 * failed creation comes back as an empty optional.
 */
#include "engine/platform/headless/Screenshot.h"

#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDraw.h"

namespace dh {

namespace {

// The draw list is made once the renderer exists, as texts are placed with its font.
template <class MakeList> std::optional<PixelImage> Offscreen(int width, int height, MakeList makeList) {
    std::unique_ptr<OffscreenContext> gl = OffscreenContext::Create(width, height);
    if (!gl)
        return std::nullopt;
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    if (!renderer)
        return std::nullopt;
    renderer->Render(makeList(*renderer), width, height);
    PixelImage image = gl->ReadPixels();
    renderer.reset(); // its GL objects go while the context is still there
    return image;
}

} // namespace

std::optional<PixelImage> RenderOffscreen(const DrawList& list, int width, int height) {
    // The spelled-out return type passes the caller's list through by reference; a deduced one
    // would copy it.
    return Offscreen(width, height, [&](const Renderer&) -> const DrawList& { return list; });
}

std::optional<PixelImage> RenderSceneOffscreen(Scene& scene, int width, int height) {
    return Offscreen(width, height, [&](const Renderer& r) { return BuildSceneDraw(scene, r.Font()); });
}

bool SaveSceneScreenshot(Scene& scene, int width, int height, const std::filesystem::path& file) {
    std::optional<PixelImage> image = RenderSceneOffscreen(scene, width, height);
    return image && WritePng(*image, file);
}

bool SaveScreenshot(const DrawList& list, int width, int height, const std::filesystem::path& file) {
    std::optional<PixelImage> image = RenderOffscreen(list, width, height);
    return image && WritePng(*image, file);
}

} // namespace dh
