#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/scene/UnitKinds.h"

#include <string>

namespace dh {

// The figures the unit looks know.
enum class UnitFigure { Woodcutter, Miner, Fighter, Gunner, Enemy, EnemyGunner };

// The figure of a catalogue kind id; an unknown kind is drawn as a woodcutter.
UnitFigure FigureOfKind(const std::string& id);

// The colour of a level's band (belt and hat band) and of its badge.
Color LevelColor(int level);

// The number of a unit's level on the screen: a disc in the level's colour with the
// level counted from 1, at the unit's front left foot (the space over the head is for
// the backpack label), following the unit while the board is open. It stays off the
// pointer's way (never a raycast target), under the screen's widgets, and goes with
// the unit.
class LevelBadge : public Component {
public:
    static constexpr const char* CANVAS_NAME = "UnitBadges";
    static constexpr int CANVAS_SORT_ORDER = -1;
    static constexpr float SIZE = 64.0f;                   // canvas units across
    static constexpr Vec3 FROM_FEET{-0.55f, 0.35f, -0.5f}; // world units, toward the camera's left

    int level = 0; // the unit's level, from 0

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    void Place();
    Ref<SceneNode> widget;
};

// A unit template's copy drawn as `figure` at `level`: a chunky toy figure on the
// animation rig's joints (Body, arms, legs and the tool in the right hand, made when
// the template has none), bigger with each level, with a belt and hat band in the
// level's colour; the player's units also carry a level badge. A gun's bullets come
// dressed too.
void DressUnit(SceneNode& root, UnitFigure figure, int level);

// An enemy template's copy: the same toy figure with a scowl, no badge and the look of
// its kind (`kind` names the meshes its copies share); a rifle when the template holds
// one, else the look's weapon.
void DressEnemy(SceneNode& root, const std::string& kind, const EnemyLook& look);

// A rifle's bullet: a bright ball in a soft glow.
void DressBullet(SceneNode& root);

} // namespace dh
