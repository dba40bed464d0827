#pragma once

#include <string_view>

namespace dh {

// Whether GL_RENDERER names one of Mesa's CPU rasterisers. There multisampling costs
// about a quarter of the frame, so the front ends draw without it by default.
inline bool IsSoftwareRasteriser(std::string_view glRenderer) {
    return glRenderer.find("llvmpipe") != std::string_view::npos ||
           glRenderer.find("softpipe") != std::string_view::npos;
}

} // namespace dh
