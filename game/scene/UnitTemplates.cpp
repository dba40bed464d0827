#include "game/scene/UnitTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneNode.h"
#include "game/board/BoardLayers.h"
#include "game/core/ConstParams.h"
#include "game/units/BackPackMono.h"
#include "game/units/FIreGun.h"
#include "game/units/RotatorRifle.h"
#include "game/units/Unit.h"
#include "game/units/UnitAnimationEventHandler.h"

#include <memory>
#include <string>

namespace dh {

namespace {

// The board picks a unit up by this box: a unit's feet are at its node, and the box
// reaches from there over the head of a first-level figure, no wider than a cell so that
// neighbours stay apart. The look makes it as tall as the figure it draws.
constexpr Vec3 PICK_BOX_SIZE{0.9f, 2.4f, 0.9f};
constexpr Vec3 PICK_BOX_CENTRE{0.0f, 1.2f, 0.0f};

// The collider the boat's unload volume feels: on a direct child of the unit, narrow
// enough that a unit standing on a deck cell stays clear of the volume at the deck's edge.
constexpr float BODY_RADIUS = 0.3f;
constexpr Vec3 BODY_CENTRE{0.0f, 0.5f, 0.0f};

constexpr float AGENT_RADIUS = 0.4f;          // units on neighbouring cells (1.6 apart) stay clear
constexpr float AGENT_ANGULAR_SPEED = 720.0f; // degrees per second: a quick turn into the walk

// The rig the poses turn, in the model's space: arms hang along -y from the shoulders.
constexpr Vec3 BODY_AT{0.0f, 0.9f, 0.0f};
constexpr Vec3 LEFT_LEG_AT{-0.15f, 0.0f, 0.0f};
constexpr Vec3 RIGHT_LEG_AT{0.15f, 0.0f, 0.0f};
constexpr Vec3 LEFT_ARM_AT{-0.3f, 0.5f, 0.0f};
constexpr Vec3 RIGHT_ARM_AT{0.3f, 0.5f, 0.0f};
constexpr Vec3 HAND_AT{0.0f, -0.6f, 0.0f}; // from the shoulder

// The tool continues the arm; its head is where a resource feels the blow.
constexpr Vec3 TOOL_HEAD_AT{0.0f, -0.4f, 0.0f};
constexpr Vec3 TOOL_HEAD_SIZE{0.4f, 0.3f, 0.4f};

// The rifle lies forward in the right hand; the left hand holds it halfway along.
constexpr Vec3 MUZZLE_AT{0.0f, 0.0f, 0.8f};
constexpr Vec3 GRIP_AT{0.0f, 0.0f, 0.4f};

// Backpack slots: two columns on the back, one row above the other.
constexpr Vec3 BACKPACK_AT{0.0f, 0.15f, -0.25f}; // from the body
constexpr float SLOT_COLUMN_X = 0.12f;
constexpr float SLOT_ROW_HEIGHT = 0.16f;

// The animation contract: clips, the chop event at the blow of the pose, the triggers.
constexpr float IDLE_SECONDS = 2.0f;
constexpr float RUN_SECONDS = 0.6f; // one stride
constexpr float DIE_SECONDS = 1.2f;
constexpr float BLOW_AT = 0.7f; // the chop pose's blow, fraction of the clip

// A controller per pace and pose of the blow. The dead stay dead: no trigger leads out
// of "die". A trigger fired in the state it would lead to is taken there too, restarting
// that state's clip, so that it is not left set to fire later at the wrong moment.
std::shared_ptr<const AnimatorController> UnitController(float chopSeconds, PoseKind blowPose) {
    const std::string run(Unit::TRIGGER_RUN), stop(Unit::TRIGGER_STOP), chop(Unit::TRIGGER_CHOP),
        dead(Unit::TRIGGER_DEAD);
    AnimatorControllerDef def;
    def.states.push_back({"idle", {"idle", IDLE_SECONDS, true, {}, PoseKind::Idle}, 1.0f, ""});
    def.states.push_back({"run",
                          {std::string(Unit::CLIP_RUN), RUN_SECONDS, true, {}, PoseKind::Walk},
                          1.0f,
                          std::string(Unit::FLOAT_SPEED_RUN)});
    def.states.push_back({"chop",
                          {"chop",
                           chopSeconds,
                           true,
                           {{std::string(UnitAnimationEventHandler::CHOP_EVENT), BLOW_AT, true}},
                           blowPose},
                          1.0f,
                          std::string(Unit::FLOAT_SPEED_CHOP)});
    def.states.push_back({"die", {"die", DIE_SECONDS, false, {}, PoseKind::Die}, 1.0f, ""});
    def.transitions = {
        {{"idle", "run", "chop"}, "die", dead, {}},
        {{"idle", "run", "chop"}, "run", run, {}},
        {{"idle", "run", "chop"}, "chop", chop, {}},
        {{"idle", "run", "chop"}, "idle", stop, {}},
    };
    def.triggers = {run, stop, chop, dead};
    def.floats = {{std::string(Unit::FLOAT_SPEED_RUN), 1.0f}, {std::string(Unit::FLOAT_SPEED_CHOP), 1.0f}};
    return AnimatorController::Create(std::move(def));
}

// Everything one template is built with.
struct UnitBuild {
    std::string id;
    int side = 1;
    int damage = 0;
    bool tool = false;
    bool rangeWarior = false;
    int slots = 0; // backpack slots; no visible backpack when 0
    float bulletSpeed = 10.0f;
    std::shared_ptr<const UnitParamsData> unitParamsData; // authored on enemies; the board sets the player's
    std::shared_ptr<const AnimatorController> controller;
};

// Keeps an enemy's parameters alive for as long as its node, whatever outlives what when
// the scene goes away.
class ParamsHolder : public Component {
public:
    std::shared_ptr<const UnitParamsData> params;
};

SceneNode& Limb(SceneNode& parent, const char* name, Vec3 at) {
    SceneNode& node = parent.CreateChild(name);
    node.SetLocalPosition(at);
    return node;
}

Ref<Collider> BuildTool(SceneNode& rightArm) {
    SceneNode& tool = Limb(rightArm, "Tool", HAND_AT);
    tool.SetTag(std::string(ConstParams::TAG_TOOL));
    // The resource plays its hit effect at the tool's first child.
    Limb(tool, "ToolHead", TOOL_HEAD_AT);
    BoxCollider& head = tool.AddComponent<BoxCollider>();
    head.center = TOOL_HEAD_AT;
    head.size = TOOL_HEAD_SIZE;
    head.SetEnabled(false);
    return Ref<Collider>(head);
}

Template BulletTemplate() {
    return {"Bullet", [](SceneNode&) {}};
}

void BuildRifle(SceneNode& model, SceneNode& rightArm, Unit& unit, float bulletSpeed) {
    SceneNode& rifle = Limb(rightArm, "Rifle", HAND_AT);
    SceneNode& muzzle = Limb(rifle, "Muzzle", MUZZLE_AT);
    SceneNode& grip = Limb(rifle, "LeftHandGrip", GRIP_AT);
    // Before the chop event handler: the shot goes to the opponent the same blow strikes.
    FIreGun& gun = model.AddComponent<FIreGun>();
    gun.unit = unit;
    gun.startPoint = muzzle;
    gun.bulletPrefab = BulletTemplate();
    gun.speed = bulletSpeed;
    RotatorRifle& aim = model.AddComponent<RotatorRifle>();
    aim.unit = unit;
    aim.rifle = rifle;
    aim.leftHandObj = grip;
}

void BuildBackpack(SceneNode& model, SceneNode& body, Unit& unit, int slots) {
    SceneNode& back = Limb(body, "Backpack", BACKPACK_AT);
    BackPackMono& view = model.AddComponent<BackPackMono>();
    for (int i = 0; i < slots; ++i) {
        SceneNode& slot = back.CreateChild("Slot" + std::to_string(i));
        const float x = i % 2 == 0 ? -SLOT_COLUMN_X : SLOT_COLUMN_X;
        slot.SetLocalPosition({x, SLOT_ROW_HEIGHT * static_cast<float>(i / 2), 0.0f});
        view.points.push_back({Ref<SceneNode>(slot), nullptr});
    }
    unit.backPackMono = view;
}

void BuildUnit(SceneNode& root, const UnitBuild& build) {
    root.SetLayer(UNIT_LAYER);
    BoxCollider& pick = root.AddComponent<BoxCollider>();
    pick.size = PICK_BOX_SIZE;
    pick.center = PICK_BOX_CENTRE;

    SphereCollider& body = root.CreateChild("Hitbox").AddComponent<SphereCollider>();
    body.radius = BODY_RADIUS;
    body.center = BODY_CENTRE;

    NavAgent& agent = root.AddComponent<NavAgent>();
    agent.radius = AGENT_RADIUS;
    agent.angularSpeed = AGENT_ANGULAR_SPEED;
    agent.SetEnabled(false);

    Unit& unit = root.AddComponent<Unit>();
    unit.id = build.id;
    if (build.unitParamsData) {
        unit.unitParamsData = build.unitParamsData.get();
        root.AddComponent<ParamsHolder>().params = build.unitParamsData;
    }
    unit.navigationAgent = agent;
    unit.SetSideID(build.side);
    unit.SetDamage(build.damage);
    unit.rangeWarior = build.rangeWarior;

    SceneNode& model = root.CreateChild("Model");
    SceneNode& torso = Limb(model, "Body", BODY_AT);
    Limb(torso, "LeftLeg", LEFT_LEG_AT);
    Limb(torso, "RightLeg", RIGHT_LEG_AT);
    Limb(torso, "LeftArm", LEFT_ARM_AT);
    SceneNode& rightArm = Limb(torso, "RightArm", RIGHT_ARM_AT);

    Animator& animator = model.AddComponent<Animator>();
    animator.SetController(build.controller);
    unit.animator = animator;
    if (build.tool)
        unit.collidersTool.push_back(BuildTool(rightArm));
    if (build.rangeWarior)
        BuildRifle(model, rightArm, unit, build.bulletSpeed);
    unit.animationEventHandler = model.AddComponent<UnitAnimationEventHandler>();
    if (build.slots > 0)
        BuildBackpack(model, torso, unit, build.slots);
}

Template TemplateOf(std::string name, UnitBuild build) {
    return {std::move(name), [build = std::move(build)](SceneNode& root) { BuildUnit(root, build); }};
}

// The gun soldier's blow is a shot: the rifle does the aiming, the body keeps still.
PoseKind BlowPose(bool rangeWarior) {
    return rangeWarior ? PoseKind::Idle : PoseKind::Chop;
}

} // namespace

void AddUnitTemplates(MergeData& mergeData, const UnitKinds& kinds) {
    for (const Upgrades& ladder : mergeData.miners) {
        UnitKindDefinition fallback;
        fallback.id = ladder.id;
        fallback.name = "Unit" + ladder.id;
        const UnitKindDefinition* kind = kinds.Find(ladder.id);
        const UnitKindDefinition& k = kind ? *kind : fallback;
        auto controller = UnitController(k.chopSeconds, BlowPose(k.rangeWarior));
        for (size_t level = 0; level < ladder.minersLevelParams.size(); ++level) {
            const int l = static_cast<int>(level);
            UnitBuild build;
            build.id = ladder.id;
            build.side = k.side;
            build.damage = k.DamageAt(l);
            build.tool = k.tool;
            build.rangeWarior = k.rangeWarior;
            build.slots = ladder.minersLevelParams[level].sizeBackpack;
            build.bulletSpeed = k.bulletSpeed;
            build.controller = controller;
            mergeData.minersPrefabs.push_back(
                {ladder.id, l, TemplateOf(k.name + "_" + std::to_string(l), build)});
        }
    }
}

Template EnemyUnitTemplate(const EnemyDefinition& enemy) {
    UnitBuild build;
    build.id = enemy.id;
    build.side = ConstParams::ENEMY_SIDE;
    build.damage = enemy.damage;
    build.rangeWarior = enemy.rangeWarior;
    build.bulletSpeed = enemy.bulletSpeed;
    build.unitParamsData = std::make_shared<const UnitParamsData>(enemy.unitParamsData);
    build.controller = UnitController(enemy.chopSeconds, BlowPose(enemy.rangeWarior));
    return TemplateOf(enemy.name, std::move(build));
}

std::vector<Template> EnemyTemplates(const std::vector<EnemyDefinition>& enemies, int level) {
    std::vector<Template> templates;
    for (const EnemyDefinition& enemy : enemies)
        if (enemy.fromLevel <= level)
            templates.push_back(EnemyUnitTemplate(enemy));
    return templates;
}

} // namespace dh
