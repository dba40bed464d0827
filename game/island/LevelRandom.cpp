/*
 * Makes a random island from fresh draws or from a save, in a fixed order. The rotation and model
 * index are settled first, BuildIsland then spawns the model and bakes its mesh, and only after
 * that are resources and enemy points placed, because both are sampled from or checked against
 * that mesh. Restored and scattered resources share one list, so a restore that stops halfway can
 * be cleared and replaced by a fresh scatter on the same model.
 */
#include "game/island/LevelRandom.h"

#include "engine/log/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/core/RandomPointsInArea.h"
#include "game/core/Tools.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"

#include <cmath>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "island";

// A restored resource must stand where generation could have put it: on the mesh (it
// was snapped there) and outside the keep-clear box.
constexpr float RESTORE_ON_MESH_TOLERANCE = 0.05f; // world units

// Accepts -10 to 10 and 170 to 190 degrees, ends included, which are the values InitLevel can
// produce. The angle is not wrapped: 350 is refused although it faces the same way as -10. NaN
// fails the comparisons and is refused too.
bool FacesOneOfTwoWays(float rotation) {
    const float jitter = LevelRandom::ROTATION_JITTER;
    return (rotation >= -jitter && rotation <= jitter) ||
           (rotation >= 180.0f - jitter && rotation <= 180.0f + jitter);
}

} // namespace

bool LevelRandom::InKeepClearBox(Vec3 point) {
    return point.x > KEEP_CLEAR_MIN_X && point.x < KEEP_CLEAR_MAX_X && point.z > KEEP_CLEAR_MIN_Z &&
           point.z < KEEP_CLEAR_MAX_Z;
}

void LevelRandom::InitLevel() {
    // The integer range leaves out its upper bound, so side is 0 or 1; side 1 with a jitter of -4
    // gives 176 degrees.
    const int side = Random::Range(0, 2);
    const float jitter = Random::Range(-ROTATION_JITTER, ROTATION_JITTER);
    rotationIsland = jitter + 180.0f * static_cast<float>(side);
    if (islands.empty()) {
        LogTagged(TAG, "random island has no island model");
        return;
    }
    levelpref = Random::Range(0, static_cast<int>(islands.size()));
    BuildIsland();
    Spawn();
}

bool LevelRandom::LoadLevel(const LevelSave& save) {
    // Both checks come before any member is written, so a false return leaves the level as it was.
    // A save with no model index at all is refused here as well.
    if (!save.levelpref || *save.levelpref < 0 || *save.levelpref >= static_cast<int>(islands.size())) {
        LogTagged(TAG, "saved random island names no island model of this template; a new island is made");
        return false;
    }
    if (!FacesOneOfTwoWays(save.islandRotation)) {
        LogTagged(TAG, "saved random island is turned " + std::to_string(save.islandRotation) +
                           " degrees, which no island is; a new island is made");
        return false;
    }
    rotationIsland = save.islandRotation;
    levelpref = *save.levelpref;
    BuildIsland();
    // A failed restore may already have placed some resources, so they are removed before the new
    // scatter. The result is still true, because the saved model and rotation are kept.
    if (!SpawnFromSave(save)) {
        DestroyResources();
        Spawn();
    }
    return true;
}

void LevelRandom::BuildIsland() {
    const Template& model = islands[static_cast<size_t>(levelpref)];
    SceneNode& node = GetScene().Spawn(model, Anchor(), Quat::Euler({0.0f, rotationIsland, 0.0f}), &Node());
    LevelIsland* island = node.GetComponent<LevelIsland>();
    if (!island)
        LogTagged(TAG,
                  "island model " + model.name + " has no LevelIsland; the island has no walkable ground");
    levelIsland = island;

    // The pier's place is relative to the level node, so it is set while the pier is still that
    // node's child. Set after the move, the same numbers would be read in the turned model's
    // space.
    if (pirce) {
        if (const Vec3* place = PierPositionForBoat())
            pirce->SetLocalPosition(*place);
        pirce->SetParent(&node, true);
    }
    if (mergeFlor)
        mergeFlor->SetParent(&node, true);
    // Baking comes last, since the pier and the merge floor count as ground only once they are
    // under the model.
    if (island)
        island->Bake();
}

void LevelRandom::Spawn() {
    std::vector<Template> chosen;
    for (int i = 0; i < countTrees; ++i)
        chosen.push_back(Tools::RandomFromLis(trees));
    for (int i = 0; i < countRocks; ++i)
        chosen.push_back(Tools::RandomFromLis(rocks));

    std::vector<Vec3> free = GetAvaiblePointsOnNavMesh(radiusForResources);
    std::vector<Vec3> positions;
    for (size_t i = 0; i < chosen.size(); ++i) {
        // Drawn without replacement; the zero vector, which the keep-clear box holds, only
        // once the points have run out.
        Vec3 at;
        if (!free.empty()) {
            const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())));
            at = free[pick];
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        if (at != Vec3{})
            positions.push_back(at);
    }
    if (positions.size() < chosen.size())
        LogTagged(TAG, "room for " + std::to_string(positions.size()) + " of " +
                           std::to_string(chosen.size()) + " resources on the island");

    // Positions are matched to the chosen templates in order, so when room is short the trees win:
    // 4 trees and 4 rocks with 5 positions place four trees and one rock.
    for (size_t i = 0; i < positions.size(); ++i) {
        // An empty template uses up its position and places nothing.
        if (!chosen[i]) {
            LogTagged(TAG, "random island has no tree or rock template to place");
            continue;
        }
        SceneNode& node = GetScene().Spawn(chosen[i], positions[i], Quat::Identity(), &Node());
        if (Resurce* resurce = node.GetComponent<Resurce>())
            resurses.emplace_back(resurce);
        else
            LogTagged(TAG, "template " + chosen[i].name + " has no Resurce");
    }
    spawnPoints = GetAvaiblePointsOnNavMesh(radiusForEnemy);
}

// On false, the resources restored so far stay in the list, and the caller has to clear them.
bool LevelRandom::SpawnFromSave(const LevelSave& save) {
    if (!save.allResourcesRead || save.resourceSaves.empty()) {
        LogTagged(TAG, "saved random island has damaged or no resources; they are scattered afresh");
        return false;
    }
    const Navigation& navigation = GetScene().System<Navigation>();
    for (const ResourceSave& entry : save.resourceSaves) {
        const Template* tpl = FindResourceTemplate(entry.prefabName);
        if (!tpl) {
            LogTagged(TAG, "saved resource " + entry.prefabName +
                               " is no tree or rock of this island; resources are "
                               "scattered afresh");
            return false;
        }
        const Vec3 at{entry.xPos, entry.yPos, entry.zPos};
        // The mesh is only a test here: the resource is spawned at the saved position, not at the
        // snapped one.
        const std::optional<Vec3> onMesh = navigation.SamplePosition(at, RESTORE_ON_MESH_TOLERANCE);
        if (!onMesh || InKeepClearBox(at)) {
            LogTagged(TAG, "saved resource " + entry.prefabName +
                               " stands off the island; resources are scattered "
                               "afresh");
            return false;
        }
        SceneNode& node = GetScene().Spawn(*tpl, at, Quat::Identity(), &Node());
        Resurce* resurce = node.GetComponent<Resurce>();
        if (!resurce) {
            LogTagged(TAG, "template " + tpl->name + " has no Resurce");
            // This node never reached the list, so DestroyResources would not find it; it is
            // removed on the spot.
            Destroy(node);
            return false;
        }
        // Listed before the stock check, so that a refusal just below still leaves the node where
        // DestroyResources finds it.
        resurses.emplace_back(resurce);
        if (entry.countRes > resurce->countResuceTotal) {
            LogTagged(TAG, "saved resource " + entry.prefabName + " holds " + std::to_string(entry.countRes) +
                               ", more than its stock; resources are scattered afresh");
            return false;
        }
        // Runs the resource's initialisation itself, ahead of its own start. With a stock of 5 and
        // 2 saved, up to three groups of pieces go; a count of 0 marks it dead.
        resurce->LoadDestroyedRes(entry.countRes);
    }
    // Enemy points are not read from the save but sampled anew on the rebuilt mesh.
    spawnPoints = GetAvaiblePointsOnNavMesh(radiusForEnemy);
    return true;
}

void LevelRandom::DestroyResources() {
    for (const Ref<Resurce>& resurce : resurses)
        if (resurce)
            Destroy(resurce->Node());
    resurses.clear();
}

// Trees are searched first, so a name found in both lists gives the tree. The pointer leads into
// the member lists and holds only while they are unchanged.
const Template* LevelRandom::FindResourceTemplate(const std::string& name) const {
    for (const std::vector<Template>* list : {&trees, &rocks})
        for (const Template& tpl : *list)
            if (tpl.name == name)
                return &tpl;
    return nullptr;
}

std::vector<Vec3> LevelRandom::GetAvaiblePointsOnNavMesh(float radius) const {
    const Navigation& navigation = GetScene().System<Navigation>();
    const Vec3 origin = Anchor();
    std::vector<Vec3> points;
    for (Vec2 p : RandomPointsInArea::GeneratePoints(radius, sizeLevel, SAMPLES_BEFORE_REJECTION)) {
        // Shifts the sample so that the rectangle is centred on the anchor: with the default 15 by
        // 25 and the anchor at the origin, sample (0, 0) becomes x -7.5, z -12.5.
        const Vec3 candidate{origin.x - sizeLevel.x * 0.5f + p.x, origin.y,
                             origin.z - sizeLevel.y * 0.5f + p.y};
        if (InKeepClearBox(candidate))
            continue;
        const std::optional<Vec3> onMesh = navigation.SamplePosition(candidate, POINT_SNAP_DISTANCE);
        // The box is tested again because snapping can move a point into it, as from x 4.5 to 3.5.
        if (!onMesh || InKeepClearBox(*onMesh))
            continue;
        points.push_back(*onMesh);
    }
    return points;
}

void LevelRandom::SetPircePosition() {
    if (!pirce)
        return;
    // Back under the level node first, as the listed places are relative to it; with no place for
    // the boat the pier stays where it stood.
    pirce->SetParent(&Node(), true);
    if (const Vec3* place = PierPositionForBoat())
        pirce->SetLocalPosition(*place);
    if (levelIsland)
        pirce->SetParent(&levelIsland->Node(), true);
}

void LevelRandom::Save(int levelNumber, int levelPrefab, float) {
    LevelSave save = MakeSave(levelNumber, levelPrefab, rotationIsland);
    // LoadLevel refuses a record that lacks this index.
    save.levelpref = levelpref;
    ReadWriteJson().WriteToDisk(save, SAVE_RANDOM_LEVEL);
}

const Vec3* LevelRandom::PierPositionForBoat() const {
    const int boat = Prefs::GetInt(PREF_BOAT);
    if (boat < 0 || boat >= static_cast<int>(pircePosByBoatLevel.size())) {
        LogTagged(TAG, "no pier position for boat " + std::to_string(boat));
        return nullptr;
    }
    return &pircePosByBoatLevel[static_cast<size_t>(boat)];
}

// Both the model and the sampled rectangle are placed from this point, which keeps them aligned.
Vec3 LevelRandom::Anchor() const {
    return islandPoint ? islandPoint->Position() : Node().Position();
}

} // namespace dh
