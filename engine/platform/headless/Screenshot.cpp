#include "engine/platform/headless/Screenshot.h"

#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/Renderer.h"

namespace dh {

std::optional<PixelImage> RenderOffscreen(const DrawList& list, int width, int height) {
    std::unique_ptr<OffscreenContext> gl = OffscreenContext::Create(width, height);
    if (!gl)
        return std::nullopt;
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    if (!renderer)
        return std::nullopt;
    renderer->Render(list, width, height);
    PixelImage image = gl->ReadPixels();
    renderer.reset(); // its GL objects go while the context is still there
    return image;
}

bool SaveScreenshot(const DrawList& list, int width, int height, const std::filesystem::path& file) {
    std::optional<PixelImage> image = RenderOffscreen(list, width, height);
    return image && WritePng(*image, file);
}

} // namespace dh
