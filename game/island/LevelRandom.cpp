#include "game/island/LevelRandom.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"

#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "island";

} // namespace

void LevelRandom::InitLevel() {
    int side = Random::Range(0, 2);
    float jitter = Random::Range(-10.0f, 10.0f);
    rotationIsland = jitter + 180.0f * static_cast<float>(side);

    if (islands.empty()) {
        LogTagged(TAG, "random island has no island model");
        return;
    }
    levelpref = Random::Range(0, static_cast<int>(islands.size()));
    SceneNode* anchor = islandPoint ? islandPoint.Get() : &Node();
    SceneNode& model = GetScene().Spawn(islands[static_cast<size_t>(levelpref)], anchor->Position(),
                                        Quat::Euler({0.0f, rotationIsland, 0.0f}), &Node());
    levelIsland = Ref<SceneNode>(model);

    if (pirce) {
        if (const Vec3* place = PierPositionForBoat())
            pirce->SetLocalPosition(*place);
        pirce->SetParent(&model, true);
    }
    if (mergeFlor)
        mergeFlor->SetParent(&model, true);
}

void LevelRandom::SetPircePosition() {
    if (!pirce)
        return;
    pirce->SetParent(&Node(), true);
    if (const Vec3* place = PierPositionForBoat())
        pirce->SetLocalPosition(*place);
    if (levelIsland)
        pirce->SetParent(levelIsland.Get(), true);
}

void LevelRandom::Save(int levelNumber, int levelPrefab, float) {
    ReadWriteJson().WriteToDisk(MakeSave(levelNumber, levelPrefab, rotationIsland), SAVE_RANDOM_LEVEL);
}

const Vec3* LevelRandom::PierPositionForBoat() const {
    int boat = Prefs::GetInt(PREF_BOAT);
    if (boat < 0 || boat >= static_cast<int>(pircePosByBoatLevel.size())) {
        LogTagged(TAG, "no pier position for boat " + std::to_string(boat));
        return nullptr;
    }
    return &pircePosByBoatLevel[static_cast<size_t>(boat)];
}

} // namespace dh
