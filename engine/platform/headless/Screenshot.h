#pragma once

#include "engine/platform/headless/PixelImage.h"
#include "engine/render/DrawList.h"

#include <filesystem>
#include <optional>

namespace dh {

class Scene;

// Renders one frame of `list` offscreen at width x height pixels. None, logged, when
// there is no offscreen GL here (no EGL surfaceless platform, no GLES 3).
std::optional<PixelImage> RenderOffscreen(const DrawList& list, int width, int height);
// The same, written to a PNG file; false, logged, when either step fails.
bool SaveScreenshot(const DrawList& list, int width, int height, const std::filesystem::path& file);

// The scene as it stands, drawn offscreen (see BuildSceneDraw). Its screen size should
// already be width x height (SetSceneScreenSize), so that its layout matches the picture.
std::optional<PixelImage> RenderSceneOffscreen(Scene& scene, int width, int height);
bool SaveSceneScreenshot(Scene& scene, int width, int height, const std::filesystem::path& file);

} // namespace dh
