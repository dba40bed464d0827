// deckhands_icons FOLDER: the web app's icons, drawn by the game's own renderer from its
// coin sprite on the sea's colour, so that no image files are kept by hand. Writes
// icon-192.png and icon-512.png, and icon-maskable-512.png with the coin smaller, inside
// the middle circle that every launcher's mask keeps.
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/Environment.h"
#include "engine/render/SpriteBook.h"
#include "game/scene/looks/ScreenLook.h"

#include <cstdio>
#include <filesystem>

namespace {

struct IconShape {
    const char* file;
    int size;   // pixels a side
    float coin; // the coin's side, share of the size
};

constexpr IconShape ICONS[] = {
    {"icon-192.png", 192, 0.72f},
    {"icon-512.png", 512, 0.72f},
    {"icon-maskable-512.png", 512, 0.56f},
};

dh::DrawList Icon(const dh::SpriteBook& book, const IconShape& shape) {
    dh::DrawList list;
    const float side = static_cast<float>(shape.size);
    const dh::Environment sea;
    list.environment.sea = false;
    list.overlay.push_back(dh::ScreenRect{0, 0, side, side, 0, sea.seaDeep, 0, dh::Color::Black()});
    const float coin = side * shape.coin;
    const float at = (side - coin) * 0.5f;
    // The money counter's coin is authored 90 canvas units a side.
    dh::SpriteFrame frame{dh::Rect::FromMinSize({at, at}, {coin, coin}), dh::Color::White(), coin / 90.0f};
    (*book.Find(dh::SPRITE_COIN))(frame, list.overlay);
    return list;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: deckhands_icons FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    dh::SpriteBook book;
    dh::AddScreenSprites(book);
    for (const IconShape& shape : ICONS)
        if (!dh::SaveScreenshot(Icon(book, shape), shape.size, shape.size, folder / shape.file))
            return 1;
    return 0;
}
