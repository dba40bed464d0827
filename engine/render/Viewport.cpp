/*
 * Chooses the part of the framebuffer to draw in. Letterbox centres the largest rectangle of a
 * given aspect, and Fill takes the whole area unless its aspect falls outside tallest..widest,
 * when it letterboxes to the bound it passed.
 */
#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace dh {

Viewport Viewport::Letterbox(int fbWidth, int fbHeight, float aspect) {
    fbWidth = std::max(fbWidth, 0);
    fbHeight = std::max(fbHeight, 0);
    // The negated test also catches a NaN aspect.
    if (!(aspect > 0) || fbWidth == 0 || fbHeight == 0)
        return {0, 0, fbWidth, fbHeight};
    int w = fbWidth, h = fbHeight;
    // 1920 x 1080 at aspect 0.5625 is too wide: w becomes 608 and x 656.
    if (static_cast<float>(fbWidth) > static_cast<float>(fbHeight) * aspect)
        w = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbHeight) * aspect)));
    else
        h = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbWidth) / aspect)));
    return {(fbWidth - w) / 2, (fbHeight - h) / 2, w, h};
}

Viewport Viewport::Fill(int fbWidth, int fbHeight, float tallest, float widest) {
    if (fbWidth <= 0 || fbHeight <= 0)
        return Letterbox(fbWidth, fbHeight, widest);
    const float aspect = static_cast<float>(fbWidth) / static_cast<float>(fbHeight);
    if (aspect >= tallest && aspect <= widest)
        return {0, 0, fbWidth, fbHeight};
    return Letterbox(fbWidth, fbHeight, aspect < tallest ? tallest : widest);
}

} // namespace dh
