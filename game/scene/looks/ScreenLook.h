#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

#include <vector>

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
inline constexpr const char* SPRITE_HAND = "tutorial_hand"; // points up: the fingertip at the top middle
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

// Keeps a widget made in screen pixels (the labels hanging over the scene) the size it
// was authored at on the 1080-wide reference screen: its rectangle and its texts
// follow the screen's size, as the rest of the screen does.
class ScreenScaledPanel : public Component {
public:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Vec2 size;                // the rectangle as authored, reference pixels
    std::vector<float> fonts; // the texts' sizes as authored, in subtree order
    float applied = 1.0f;     // the scale in effect
};

// True while the board is open (the merge window shows), or when there is no screen.
bool BoardOpen();

// Draws the children lowest on the screen last: seen from above and in front, the lower
// a label stands the nearer its unit is, so a front unit's label or badge is never
// covered by one from behind it.
class NearestOnTop : public Component {
public:
    void OnLateUpdate() override;

private:
    struct Placed {
        float height; // on the screen, pixels
        SceneNode* node;
    };
    std::vector<Placed> order; // of a sort, kept for its room
};

// A unit's backpack label only while the units are ashore: on the open board every one
// reads "0/N" and would lie over the units and badges behind.
class LabelAshore : public Component {
public:
    void OnLateUpdate() override;
};

// The look of the screen's widgets: the money counter at the top on a dark pill with a
// coin beside the digits; the labels over workers and the rising sale labels scaled
// with the screen.
void DressScreen(Scene& scene);

} // namespace dh
