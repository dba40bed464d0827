/*
 * Describes the current island as JSON without changing it. IslandState chooses its first keys by
 * the concrete type of the Level, then walks the lists of resources, units and enemies through the
 * helpers above it. PlayPhase reports the phase on its own. Both look the island up anew on each
 * call, so no state is kept between calls.
 */
#include "game/scene/IslandDump.h"

#include "engine/storage/Json.h"
#include "game/flow/LevelManager.h"
#include "game/island/Level.h"
#include "game/island/LevelRandom.h"
#include "game/units/states/AtackWariorState.h"
#include "game/units/states/ExtractionState.h"
#include "game/units/states/GoToHomeState.h"
#include "game/units/states/GoToHomeWariorState.h"
#include "game/units/states/GoToTargetState.h"
#include "game/units/states/GoToTargetWariorState.h"
#include "game/units/states/IdelState.h"

#include <string>
#include <vector>

namespace dh {

namespace {

constexpr std::string_view CLONE_SUFFIX = "(Clone)";

// Also true for classes derived from T, so in the chain below a derived state would have to be
// tested before its base.
template <class T> bool Is(const IUnitState* state) {
    return dynamic_cast<const T*>(state) != nullptr;
}

// The first match wins. No state gives null, while a state class without a test here gives
// "unknown", so the two cases stay distinct in the dump.
Json StateName(const IUnitState* state) {
    if (!state)
        return nullptr;
    if (Is<IdelState>(state))
        return "IdelState";
    if (Is<GoToTargetState>(state))
        return "GoToTargetState";
    if (Is<ExtractionState>(state))
        return "ExtractionState";
    if (Is<GoToHomeState>(state))
        return "GoToHomeState";
    if (Is<GoToTargetWariorState>(state))
        return "GoToTargetWariorState";
    if (Is<AtackWariorState>(state))
        return "AtackWariorState";
    if (Is<GoToHomeWariorState>(state))
        return "GoToHomeWariorState";
    return "unknown";
}

Json Point(Vec3 p) {
    return Json::array({p.x, p.y, p.z});
}

Json Units(const std::vector<Ref<Unit>>& list) {
    Json out = Json::array();
    for (const Ref<Unit>& ref : list) {
        const Unit* unit = ref.Get();
        // References whose unit is gone are skipped, so an index in the dump need not match the
        // index in the game's list.
        if (!unit)
            continue;
        Json entry = Json::object();
        entry["kind"] = unit->id;
        entry["level"] = unit->level;
        entry["side"] = unit->SideID();
        entry["state"] = StateName(unit->CurrentState());
        entry["done"] = unit->done;
        entry["health"] = unit->Health();
        entry["position"] = Point(unit->Node().Position());
        out.push_back(std::move(entry));
    }
    return out;
}

Json Resources(const Level& level) {
    Json out = Json::array();
    for (const Ref<Resurce>& ref : level.Resurses()) {
        const Resurce* resurce = ref.Get();
        if (!resurce)
            continue;
        std::string name = resurce->Node().Name();
        // Clones are reported under their template's name: "Tree(Clone)" has 11 characters, the
        // suffix 7, and the first 4 remain. One suffix is removed, so a clone of a clone keeps the
        // other.
        if (name.ends_with(CLONE_SUFFIX))
            name.resize(name.size() - CLONE_SUFFIX.size());
        Json entry = Json::object();
        entry["name"] = name;
        entry["kind"] = resurce->ID();
        entry["remaining"] = resurce->countResuceCurrent;
        entry["dead"] = resurce->isDead;
        entry["workersSent"] = resurce->curPointTotal;
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace

Json IslandState() {
    const Level* level = Level::Instance();
    if (!level)
        return nullptr;
    Json island = Json::object();
    const LevelManager* manager = LevelManager::Instance();
    // The key present tells the kinds apart: "randomTemplate" for a random island, "handMade" for
    // the rest. Its value is null when there is no level manager, but the island is still
    // described.
    if (const auto* random = dynamic_cast<const LevelRandom*>(level)) {
        island["randomTemplate"] = manager ? Json(manager->randomLevleNum) : Json(nullptr);
        island["islandModel"] = random->levelpref;
        island["rotation"] = random->rotationIsland;
    } else {
        island["handMade"] = manager ? Json(manager->levelNumber) : Json(nullptr);
    }
    island["resources"] = Resources(*level);
    island["units"] = Units(level->units);
    island["enemies"] = Units(level->enemyOnLevel);
    return island;
}

Json PlayPhase() {
    const Level* level = Level::Instance();
    if (!level)
        return nullptr;
    switch (level->CurrentPhase()) {
    case Level::Phase::Merge:
        return "merge";
    case Level::Phase::Run:
        return "run";
    case Level::Phase::Complete:
        return "complete";
    case Level::Phase::Lost:
        return "lost";
    }
    // Reached if the phase matches no case, so an enumerator added without a case here would read
    // like a missing island.
    return nullptr;
}

} // namespace dh
