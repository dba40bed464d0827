#include "game/scene/UnitTemplates.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneNode.h"
#include "game/board/BoardLayers.h"
#include "game/units/Unit.h"

#include <string>

namespace dh {

namespace {

// A unit stands with its node one unit above the deck (the board's height offset), so the
// box reaches from just above the deck to about a head above the node.
constexpr Vec3 PICK_BOX_SIZE{0.9f, 1.6f, 0.9f};
constexpr Vec3 PICK_BOX_CENTRE{0.0f, 0.0f, 0.0f};

std::string KindName(const std::string& id) {
    if (id == "1")
        return "Woodcutter";
    if (id == "2")
        return "Miner";
    if (id == "3")
        return "Warrior";
    if (id == "4")
        return "Gunner";
    return "Unit" + id;
}

Template UnitTemplateFor(const std::string& id, int level) {
    return {KindName(id) + "_" + std::to_string(level), [id](SceneNode& root) {
                root.SetLayer(UNIT_LAYER);
                root.CreateChild("Model");
                BoxCollider& box = root.AddComponent<BoxCollider>();
                box.size = PICK_BOX_SIZE;
                box.center = PICK_BOX_CENTRE;
                root.AddComponent<Unit>().id = id;
            }};
}

} // namespace

void AddUnitTemplates(MergeData& mergeData) {
    for (const Upgrades& ladder : mergeData.miners)
        for (size_t level = 0; level < ladder.minersLevelParams.size(); ++level) {
            int l = static_cast<int>(level);
            mergeData.minersPrefabs.push_back({ladder.id, l, UnitTemplateFor(ladder.id, l)});
        }
}

} // namespace dh
