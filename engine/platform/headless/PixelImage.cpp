/*
 * Looks up single pixels in an 8-bit RGBA picture and writes whole pictures out as PNG, checking
 * the buffer length against width * height * 4 before either.
 */
#include "engine/platform/headless/PixelImage.h"

#include "engine/log/Log.h"

#include <stb_image_write.h>

namespace dh {

Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return Color::Clear();
    // Rows follow each other without padding: in a picture 10 wide, pixel (3, 2) starts at byte (2
    // * 10 + 3) * 4 = 92.
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const PixelImage& image, const std::filesystem::path& file) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        LogTagged("render", "PNG not written: the image has no pixels or the wrong number of them");
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        LogTagged("render", "PNG not written: cannot write '" + file.string() + "'");
        return false;
    }
    return true;
}

} // namespace dh
