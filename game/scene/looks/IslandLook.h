#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

#include <string>

namespace dh {

class Resurce;

// A broken rock leaves rubble, as a felled tree leaves its stump: once the rock's stock
// is gone its boulder core gives way to a low heap of stones, so a cleared island looks
// cleared.
class RockRubble : public Component {
public:
    Ref<Resurce> rock;
    Ref<SceneNode> core;   // the boulder, hidden once the rock is dead
    Ref<SceneNode> rubble; // shown then

    void OnLateUpdate() override;
};

// An island's ground: a beach of sand round a meadow, stepping down into the sea, with
// pebbles, bushes and flowers along the shore that are not resources. The shape is the
// walkable outline of the node's navigation surface when it has one (holes become
// ponds), else a round island about the node. The decorations are scattered from
// `seed`, never from the game's generator.
void DressIslandGround(SceneNode& ground, const std::string& seed);

// A wooden pier over its navigation rectangle (planks across, posts into the sea), or
// from the boat's side toward the island when it has none.
void DressPier(SceneNode& pier);

// A tree or a rock built from its template's breakable pieces: a trunk under a crown of
// leaf clusters (pine, oak or birch by the template's name), or a boulder core with
// stone chunks. What the pieces are depends on the resource kind ("wood", "stone").
void DressResurce(SceneNode& root, const std::string& templateName);

// A harvested piece on its way to a backpack and riding on it: a log or a stone.
void DressCarriedPiece(SceneNode& root, const std::string& resourceKind);

} // namespace dh
