#pragma once

namespace dh {

class Scene;
class SpriteBook;

// Sprite names the screen's images may ask for, each drawn from rounded rectangles.
inline constexpr const char* SPRITE_COIN = "icon_coin";
inline constexpr const char* SPRITE_WOODCUTTER = "icon_woodcutter";
inline constexpr const char* SPRITE_MINER = "icon_miner";
inline constexpr const char* SPRITE_FIGHTER = "icon_fighter";
inline constexpr const char* SPRITE_GUNNER = "icon_gunner";
inline constexpr const char* SPRITE_BOAT = "icon_boat";
inline constexpr const char* SPRITE_DECK = "icon_deck";
inline constexpr const char* SPRITE_HAND = "icon_hand";
inline constexpr const char* SPRITE_BADGE = "badge";
// Panels: a button's face on a darker lip (a toy key), its inner plate, a window.
inline constexpr const char* SPRITE_BUTTON_BACK = "button_back";
inline constexpr const char* SPRITE_BUTTON_INNER = "button_inner";
inline constexpr const char* SPRITE_WINDOW_BACK = "window_back";
// What a new boat unlocks: the kind's icon on a bright disc.
inline constexpr const char* SPRITE_UNLOCK_MINER = "unlock_miner";
inline constexpr const char* SPRITE_UNLOCK_FIGHTER = "unlock_fighter";
inline constexpr const char* SPRITE_UNLOCK_GUNNER = "unlock_gunner";

void AddScreenSprites(SpriteBook& book);

// The look of the screen's widgets: the money counter at the top on a dark pill with a
// coin beside the digits.
void DressScreen(Scene& scene);

} // namespace dh
