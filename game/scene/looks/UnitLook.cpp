#include "game/scene/looks/UnitLook.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "game/scene/looks/LookParts.h"
#include "game/scene/looks/Palette.h"
#include "game/scene/looks/PartShapes.h"
#include "game/scene/looks/ScreenLook.h"
#include "game/ui/MainUI.h"
#include "game/units/FIreGun.h"

#include <algorithm>
#include <array>

namespace dh {

namespace {

// The rig, in the model's space with the feet at its origin: the legs hang from the
// hips, the arms from the shoulders, the tool from the right hand.
constexpr Vec3 BODY_AT{0.0f, 0.9f, 0.0f};
constexpr Vec3 LEFT_LEG_AT{-0.15f, 0.0f, 0.0f}; // from the body
constexpr Vec3 RIGHT_LEG_AT{0.15f, 0.0f, 0.0f};
constexpr Vec3 LEFT_ARM_AT{-0.36f, 0.5f, 0.0f};
constexpr Vec3 RIGHT_ARM_AT{0.36f, 0.5f, 0.0f};
constexpr Vec3 HAND_AT{0.0f, -0.6f, 0.0f}; // from the shoulder
constexpr float HEAD_Y = 0.92f;            // from the body
constexpr float HEAD_RADIUS = 0.3f;
constexpr float HEAD_TOP = 0.5f; // from the head's middle to the top of the tallest hat
constexpr float FIGURE_TOP = BODY_AT.y + HEAD_Y + HEAD_TOP;
// A figure shorter than this on screen is drawn coarse: its head is then under about
// twenty pixels across, where the finer curves change a pixel or so at the edges.
constexpr float COARSE_BELOW_PIXELS = 80.0f;
constexpr float TOOL_TILT = -55.0f; // degrees about x: the head toward the unit's front
constexpr float MAX_SCALE = 1.6f;
constexpr float SCALE_PER_LEVEL = 0.1f;

Mat4 At(Vec3 p, Vec3 euler = {}, Vec3 scale = Vec3::One()) {
    return Mat4::TRS(p, Quat::Euler(euler), scale);
}

SceneNode& Joint(SceneNode& parent, const char* name, Vec3 at) {
    if (SceneNode* found = parent.FindDescendant(name))
        return *found;
    SceneNode& node = parent.CreateChild(name);
    node.SetLocalPosition(at);
    return node;
}

struct Outfit {
    Color shirt;
    Color trousers = palette::TROUSERS;
    Color skin = palette::SKIN;
    bool hostile = false;
    EnemyHat hat = EnemyHat::Horns;
    EnemyWeapon weapon = EnemyWeapon::Club;
};

Outfit OutfitOf(UnitFigure f) {
    switch (f) {
    case UnitFigure::Woodcutter:
        return {palette::WOODCUTTER};
    case UnitFigure::Miner:
        return {palette::MINER};
    case UnitFigure::Fighter:
        return {palette::FIGHTER};
    case UnitFigure::Gunner:
        return {palette::GUNNER};
    case UnitFigure::Enemy:
    case UnitFigure::EnemyGunner:
        return {palette::ENEMY, palette::ENEMY_DARK, palette::ENEMY_SKIN, true};
    }
    return {palette::WOODCUTTER};
}

Outfit EnemyOutfit(const EnemyLook& look) {
    Outfit o = OutfitOf(UnitFigure::Enemy);
    o.shirt = look.shirt.value_or(o.shirt);
    o.trousers = look.trousers.value_or(o.trousers);
    o.skin = look.skin.value_or(o.skin);
    o.hat = look.hat;
    o.weapon = look.weapon;
    return o;
}

const char* FigureName(UnitFigure f) {
    static constexpr std::array<const char*, 6> NAMES = {"woodcutter", "miner", "fighter",
                                                         "gunner",     "enemy", "enemy gunner"};
    return NAMES[static_cast<size_t>(f)];
}

Mesh TorsoMesh(const Outfit& o, Color band, const PartShapes& k) {
    Mesh m = k.RoundedBox({0.66f, 0.64f, 0.46f}, 0.16f, 2, o.shirt);
    m.Append(k.RoundedBox({0.7f, 0.12f, 0.5f}, 0.05f, 1, band), At({0, -0.2f, 0}));
    m.Append(MakeBox({0.14f, 0.1f, 0.04f}, palette::LOCK), At({0, -0.2f, 0.25f})); // the buckle
    // The torso's box is centred on its middle: lifted so the hips sit on the joint.
    Mesh placed;
    placed.Append(m, At({0, 0.3f, 0}));
    return placed;
}

Mesh HornsMesh(Color band, const PartShapes& k) {
    Mesh m;
    for (float x : {-1.0f, 1.0f})
        m.Append(k.Cone(0.08f, 0.3f, 6, Color::Hex(0xf3e6c8)), At({x * 0.19f, 0.3f, 0}, {0, 0, -x * 25}));
    m.Append(MakeBox({0.5f, 0.1f, 0.5f}, band), At({0, 0.2f, 0}, {0, 45, 0})); // a headband
    return m;
}

// Hats sit on the head's middle; the dark parts take the trousers' colour.
Mesh EnemyHatMesh(const Outfit& o, Color band, const PartShapes& k) {
    Mesh m;
    switch (o.hat) {
    case EnemyHat::Horns:
        return HornsMesh(band, k);
    case EnemyHat::Bandana: // a cloth tied at the back, its ends hanging
        m.Append(k.Sphere(0.31f, 3, band), At({0, 0.13f, -0.02f}, {}, {1.03f, 0.62f, 1.03f}));
        m.Append(k.Sphere(0.07f, 2, band), At({0, 0.12f, -0.32f}));
        for (float x : {-1.0f, 1.0f})
            m.Append(MakeBox({0.07f, 0.2f, 0.03f}, band), At({x * 0.05f, 0.0f, -0.34f}, {0, 0, x * 15}));
        break;
    case EnemyHat::Brim: // a wide brim that shades the eyes
        m.Append(k.Cylinder(0.48f, 0.04f, 16, o.trousers), At({0, 0.2f, 0}));
        m.Append(k.Cylinder(0.24f, 0.24f, 12, o.trousers), At({0, 0.32f, 0}));
        m.Append(k.Cylinder(0.245f, 0.06f, 12, band), At({0, 0.25f, 0}));
        break;
    case EnemyHat::Tricorn: // three turned-up sides with a trim, a skull at the front
        m.Append(k.Sphere(0.3f, 3, o.trousers), At({0, 0.2f, -0.02f}, {}, {1.0f, 0.55f, 1.0f}));
        for (int side = 0; side < 3; ++side) {
            const float y = 60.0f + 120.0f * static_cast<float>(side);
            m.Append(MakeBox({0.56f, 0.18f, 0.06f}, o.trousers),
                     At({0, 0.26f, 0}, {0, y, 0}) * At({0, 0, 0.26f}));
            m.Append(MakeBox({0.56f, 0.04f, 0.07f}, band), At({0, 0.35f, 0}, {0, y, 0}) * At({0, 0, 0.26f}));
        }
        m.Append(k.Sphere(0.06f, 2, Color::White()), At({0, 0.3f, 0.27f}));
        break;
    case EnemyHat::Crown: // a spiked crown between the horns
        m.Append(HornsMesh(band, k));
        m.Append(k.Cylinder(0.27f, 0.12f, 12, band), At({0, 0.3f, 0}));
        for (int spike = 0; spike < 5; ++spike)
            m.Append(k.Cone(0.05f, 0.16f, 4, band),
                     At({0, 0.36f, 0}, {0, 72.0f * static_cast<float>(spike), 0}) * At({0, 0.08f, 0.24f}));
        break;
    }
    return m;
}

Mesh HeadMesh(UnitFigure f, const Outfit& o, Color band, const PartShapes& k) {
    Mesh m = k.Sphere(HEAD_RADIUS, 3, o.skin);
    for (float x : {-0.11f, 0.11f})
        m.Append(k.Sphere(0.06f, 2, palette::EYE), At({x, -0.02f, HEAD_RADIUS - 0.04f}, {}, {1, 1.2f, 0.6f}));
    m.Append(k.Sphere(0.06f, 2, o.skin * Color::Hex(0xf0c0a0)), At({0, -0.09f, HEAD_RADIUS - 0.01f}));
    switch (f) {
    case UnitFigure::Woodcutter: // a woolly hat with a bobble
        m.Append(k.Sphere(0.3f, 3, Color::Hex(0xe94b3c)), At({0, 0.2f, -0.02f}, {}, {1.02f, 0.62f, 1.02f}));
        m.Append(k.Cylinder(0.3f, 0.09f, 12, band), At({0, 0.12f, -0.02f}));
        m.Append(k.Sphere(0.09f, 2, Color::White()), At({0, 0.41f, -0.02f}));
        break;
    case UnitFigure::Miner: // a helmet with a lamp
        m.Append(k.Sphere(0.32f, 3, palette::FLAG), At({0, 0.17f, -0.02f}, {}, {1.0f, 0.65f, 1.0f}));
        m.Append(k.Cylinder(0.36f, 0.04f, 14, palette::FLAG), At({0, 0.1f, -0.02f}));
        m.Append(k.Cylinder(0.325f, 0.07f, 14, band), At({0, 0.15f, -0.02f}));
        m.Append(k.Cylinder(0.08f, 0.08f, 8, Color::Hex(0xfff8d0)), At({0, 0.27f, 0.27f}, {90, 0, 0}));
        break;
    case UnitFigure::Fighter: // a steel helmet with a plume in the level's colour
        m.Append(k.Sphere(0.32f, 3, palette::STEEL), At({0, 0.15f, -0.02f}, {}, {1.0f, 0.7f, 1.0f}));
        m.Append(MakeBox({0.08f, 0.2f, 0.45f}, band), At({0, 0.42f, -0.04f}));
        break;
    case UnitFigure::Gunner: // a cap with a peak
        m.Append(k.Sphere(0.31f, 3, palette::GUNNER * Color::Hex(0xb0b0b0)),
                 At({0, 0.17f, -0.02f}, {}, {1, 0.55f, 1}));
        m.Append(MakeBox({0.36f, 0.04f, 0.26f}, band), At({0, 0.13f, 0.3f}));
        break;
    case UnitFigure::Enemy:
    case UnitFigure::EnemyGunner: // a scowl under what the kind wears
        for (float x : {-1.0f, 1.0f})
            m.Append(MakeBox({0.14f, 0.04f, 0.04f}, palette::EYE),
                     At({x * 0.11f, 0.07f, HEAD_RADIUS - 0.03f}, {0, 0, x * 20}));
        m.Append(EnemyHatMesh(o, band, k));
        break;
    }
    Mesh placed;
    placed.Append(m, At({0, HEAD_Y, 0}));
    return placed;
}

Mesh LegMesh(const Outfit& o, const PartShapes& k) {
    Mesh m = k.Capsule(0.15f, 0.8f, 2, o.trousers);
    Mesh placed;
    placed.Append(m, At({0, -0.45f, 0}));
    placed.Append(k.RoundedBox({0.24f, 0.16f, 0.34f}, 0.06f, 1, palette::BOOTS), At({0, -0.82f, 0.04f}));
    return placed;
}

Mesh ArmMesh(const Outfit& o, const PartShapes& k) {
    Mesh m;
    m.Append(k.Capsule(0.11f, 0.6f, 2, o.shirt), At({0, -0.26f, 0}));
    m.Append(k.Sphere(0.12f, 2, o.skin), At(HAND_AT));
    return m;
}

// Tools hang from the hand along -y, their head at the far end; blades face forward.
Mesh ToolMesh(UnitFigure f, const Outfit& o, const PartShapes& k) {
    Mesh m;
    if (f == UnitFigure::Enemy && o.weapon == EnemyWeapon::Cutlass)
        f = UnitFigure::Fighter;
    switch (f) {
    case UnitFigure::Woodcutter:
        m.Append(k.Cylinder(0.045f, 0.75f, 6, palette::HANDLE), At({0, -0.3f, 0}));
        m.Append(MakeBox({0.06f, 0.26f, 0.3f}, palette::STEEL), At({0, -0.54f, 0.14f}));
        m.Append(MakeBox({0.065f, 0.26f, 0.06f}, Color::White()), At({0, -0.54f, 0.29f}));
        break;
    case UnitFigure::Miner:
        m.Append(k.Cylinder(0.045f, 0.7f, 6, palette::HANDLE), At({0, -0.28f, 0}));
        m.Append(MakeBox({0.07f, 0.09f, 0.66f}, palette::STEEL), At({0, -0.58f, 0}, {-12, 0, 0}));
        m.Append(k.Cone(0.05f, 0.16f, 4, palette::STEEL), At({0, -0.54f, 0.38f}, {90, 0, 0}));
        m.Append(k.Cone(0.05f, 0.16f, 4, palette::STEEL), At({0, -0.66f, -0.38f}, {-90, 0, 0}));
        break;
    case UnitFigure::Fighter:
        m.Append(k.Cylinder(0.04f, 0.2f, 6, palette::HANDLE), At({0, 0.02f, 0}));
        m.Append(MakeBox({0.1f, 0.06f, 0.34f}, palette::LOCK), At({0, -0.09f, 0}));
        m.Append(MakeBox({0.05f, 0.7f, 0.13f}, palette::STEEL), At({0, -0.47f, 0}));
        m.Append(k.Cone(0.09f, 0.14f, 4, palette::STEEL), At({0, -0.88f, 0}, {180, 45, 0}, {0.6f, 1, 1.4f}));
        break;
    case UnitFigure::Enemy: // a spiked club
        m.Append(k.Cylinder(0.05f, 0.5f, 6, palette::HANDLE), At({0, -0.22f, 0}));
        m.Append(k.Cylinder(0.12f, 0.34f, 7, Color::Hex(0x6b4226)), At({0, -0.6f, 0}));
        for (int i = 0; i < 4; ++i)
            m.Append(k.Cone(0.04f, 0.14f, 4, palette::STEEL),
                     At({0, -0.6f, 0}, {90, 90.0f * static_cast<float>(i), 0}) * At({0, 0.16f, 0}));
        break;
    case UnitFigure::Gunner:
    case UnitFigure::EnemyGunner:
        break;
    }
    return m;
}

// The rifle lies forward from the hand: the muzzle toward +z.
Mesh RifleMesh(bool hostile) {
    Mesh m;
    Color wood = hostile ? Color::Hex(0x5a3a22) : palette::HANDLE;
    m.Append(MakeBox({0.08f, 0.08f, 0.9f}, palette::GUN), At({0, 0.04f, 0.42f}));
    m.Append(MakeBox({0.11f, 0.14f, 0.4f}, palette::GUN), At({0, 0.0f, 0.12f}));
    m.Append(MakeBox({0.1f, 0.18f, 0.34f}, wood), At({0, -0.04f, -0.16f}));
    m.Append(MakeBox({0.08f, 0.16f, 0.08f}, wood), At({0, -0.12f, 0.08f}));
    return m;
}

// A part's meshes in both looks, shared by every copy of one look.
struct PartMeshes {
    SharedMesh full;
    SharedMesh coarse;
};

PartMeshes Cached(const std::string& look, const char* part,
                  const std::function<Mesh(const PartShapes&)>& make) {
    const std::string key = "unit/" + look + "/" + part;
    return {CachedMesh(key, [&] { return make(PartShapes{}); }),
            CachedMesh(key + "/coarse", [&] { return make(PartShapes{true}); })};
}

void AddFigurePart(SceneNode& parent, std::string name, const PartMeshes& meshes, const LevelOfDetail& detail,
                   Vec3 localEuler = {}, bool castsShadow = false) {
    MeshRenderer& r = AddPart(parent, std::move(name), meshes.full, {}, localEuler, castsShadow);
    r.coarseMesh = meshes.coarse;
    r.detail = detail;
}

// The names under which copies share their meshes: `look` for the torso and head, which
// change with the level or the enemy kind, `limbs` for the legs, arms and what the hand
// holds.
struct LookNames {
    std::string look;
    std::string limbs;
};

LookNames NamesOf(UnitFigure f, int level) {
    return {std::string(FigureName(f)) + "/" + std::to_string(level), std::string(FigureName(f)) + "/0"};
}

void Dress(SceneNode& root, UnitFigure figure, const Outfit& outfit, Color band, float scale,
           const LookNames& names) {
    SceneNode* model = root.FindChild("Model");
    if (!model)
        model = &root.CreateChild("Model");
    model->SetLocalScale(Vec3::One() * scale);
    // The board picks the unit up wherever the player sees it: up to the top of the head,
    // which grows with the figure.
    if (BoxCollider* pick = root.GetComponent<BoxCollider>()) {
        const float top = FIGURE_TOP * scale;
        pick->size.y = top;
        pick->center.y = 0.5f * top;
    }

    LevelOfDetail* detail = model->GetComponent<LevelOfDetail>();
    if (!detail)
        detail = &model->AddComponent<LevelOfDetail>();
    detail->centre = {0, 0.5f * FIGURE_TOP, 0};
    detail->radius = 0.5f * FIGURE_TOP;
    detail->coarseBelow = COARSE_BELOW_PIXELS;

    SceneNode& body = Joint(*model, "Body", BODY_AT);
    SceneNode& leftLeg = Joint(body, "LeftLeg", LEFT_LEG_AT);
    SceneNode& rightLeg = Joint(body, "RightLeg", RIGHT_LEG_AT);
    SceneNode& leftArm = Joint(body, "LeftArm", LEFT_ARM_AT);
    SceneNode& rightArm = Joint(body, "RightArm", RIGHT_ARM_AT);

    AddFigurePart(
        body, "Torso",
        Cached(names.look, "torso", [&](const PartShapes& k) { return TorsoMesh(outfit, band, k); }), *detail,
        {}, true);
    AddFigurePart(
        body, "Head",
        Cached(names.look, "head", [&](const PartShapes& k) { return HeadMesh(figure, outfit, band, k); }),
        *detail);
    const PartMeshes leg =
        Cached(names.limbs, "leg", [&](const PartShapes& k) { return LegMesh(outfit, k); });
    AddFigurePart(leftLeg, "Leg", leg, *detail);
    AddFigurePart(rightLeg, "Leg", leg, *detail);
    const PartMeshes arm =
        Cached(names.limbs, "arm", [&](const PartShapes& k) { return ArmMesh(outfit, k); });
    AddFigurePart(leftArm, "Arm", arm, *detail);
    AddFigurePart(rightArm, "Arm", arm, *detail);

    bool gun = figure == UnitFigure::Gunner || figure == UnitFigure::EnemyGunner;
    if (gun) {
        // Boxes only, so it has no coarser look.
        SceneNode& rifle = Joint(rightArm, "Rifle", HAND_AT);
        AddPart(rifle, "Gun",
                CachedMesh("unit/" + names.limbs + "/rifle", [&] { return RifleMesh(outfit.hostile); }));
        if (FIreGun* fire = model->GetComponent<FIreGun>())
            AddLook(fire->bulletPrefab, DressBullet);
    } else {
        // Held out in front of the arm's line, so it shows against the body and comes
        // down ahead of the unit in a blow.
        SceneNode& tool = Joint(rightArm, "Tool", HAND_AT);
        AddFigurePart(
            tool, "Head",
            Cached(names.limbs, "tool", [&](const PartShapes& k) { return ToolMesh(figure, outfit, k); }),
            *detail, {TOOL_TILT, 0, 0});
    }
}

Canvas* BadgeCanvas(Scene& scene) {
    if (SceneNode* node = scene.FindNode(LevelBadge::CANVAS_NAME))
        return node->GetComponent<Canvas>();
    SceneNode& node = scene.CreateNode(LevelBadge::CANVAS_NAME);
    Canvas& canvas = node.AddComponent<Canvas>();
    // Under the screen's own widgets: a button over a unit hides its badge.
    canvas.SetSortOrder(LevelBadge::CANVAS_SORT_ORDER);
    node.AddComponent<NearestOnTop>();
    return &canvas;
}

} // namespace

void DressBullet(SceneNode& root) {
    AddPart(root, "Core", CachedMesh("bullet", [] { return MakeSphere(0.1f, 2, palette::BULLET); }));
    MeshRenderer& glow = AddPart(
        root, "Glow", CachedMesh("bullet glow", [] { return MakeSphere(0.2f, 2, Color::Hex(0xfff3b0)); }));
    glow.opacity = 0.45f;
}

UnitFigure FigureOfKind(const std::string& id) {
    if (id == "2")
        return UnitFigure::Miner;
    if (id == "3")
        return UnitFigure::Fighter;
    if (id == "4")
        return UnitFigure::Gunner;
    return UnitFigure::Woodcutter;
}

Color LevelColor(int level) {
    static constexpr std::array<Color, 10> LADDER = {
        Color::Hex(0x66d35e), Color::Hex(0x3fa9ff), Color::Hex(0xb36bff), Color::Hex(0xff9a2e),
        Color::Hex(0xff4d6d), Color::Hex(0xffd23a), Color::Hex(0xff7fd0), Color::Hex(0x2ee6d6),
        Color::Hex(0xc8ff3a), Color::Hex(0xffffff),
    };
    return LADDER[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(LADDER.size()) - 1))];
}

void LevelBadge::OnEnable() {
    if (!widget) {
        Canvas* canvas = BadgeCanvas(GetScene());
        SceneNode& node = canvas->Node().CreateChild("Badge");
        RectTransform& rect = node.AddComponent<RectTransform>();
        rect.SetAnchor({0, 0});
        rect.SetSizeDelta({SIZE, SIZE});
        Image& disc = node.AddComponent<Image>();
        disc.SetSprite(SPRITE_BADGE);
        disc.SetColor(LevelColor(level));
        disc.SetRaycastTarget(false);
        SceneNode& digits = node.CreateChild("Level");
        Text& text = digits.AddComponent<Text>();
        text.SetText(std::to_string(level + 1));
        text.SetFontSize(SIZE * 0.62f);
        text.SetColor(Color::White());
        TextOutline& outline = digits.AddComponent<TextOutline>();
        outline.color = palette::INK;
        outline.width = 3.0f;
        widget = Ref<SceneNode>(node);
    }
    Place();
}

void LevelBadge::OnDisable() {
    if (widget)
        widget->SetActive(false);
}

void LevelBadge::OnDestroy() {
    if (widget)
        Destroy(*widget);
}

void LevelBadge::OnLateUpdate() {
    Place();
}

void LevelBadge::Place() {
    if (!widget)
        return;
    const Camera* camera = Camera::Main();
    Vec3 screen = camera ? camera->WorldToScreenPoint(Node().Position() + FROM_FEET) : Vec3{};
    // Badges help the merging: while the board is closed (a run) they would only clutter.
    bool visible = camera && screen.z > 0.0f && IsActiveAndEnabled() && BoardOpen();
    widget->SetActive(visible);
    if (!visible)
        return;
    const Canvas* canvas = widget->Parent() ? widget->Parent()->GetComponent<Canvas>() : nullptr;
    Vec2 at{screen.x, screen.y};
    widget->GetComponent<RectTransform>()->SetAnchoredPosition(canvas ? canvas->ScreenToCanvas(at) : at);
}

void DressUnit(SceneNode& root, UnitFigure figure, int level) {
    const Outfit outfit = OutfitOf(figure);
    const Color band = outfit.hostile ? palette::EYE : LevelColor(level);
    const float scale = std::min(1.0f + SCALE_PER_LEVEL * static_cast<float>(std::max(level, 0)), MAX_SCALE);
    Dress(root, figure, outfit, band, scale, NamesOf(figure, level));
    if (!outfit.hostile) {
        root.AddComponent<LevelBadge>().level = level;
    }
}

void DressEnemy(SceneNode& root, const std::string& kind, const EnemyLook& look) {
    const UnitFigure figure = root.FindDescendant("Rifle") ? UnitFigure::EnemyGunner : UnitFigure::Enemy;
    const std::string names = "enemy/" + kind + "/" + FigureName(figure);
    Dress(root, figure, EnemyOutfit(look), look.band.value_or(palette::EYE), look.scale, {names, names});
}

} // namespace dh
