#include "game/scene/Decorations.h"

#include "engine/scene/Scene.h"
#include "game/fx/Mover.h"
#include "game/fx/Rotator.h"

#include <string>

namespace dh {

namespace {

// The ends of a back-and-forth path, under the decorations' node.
Mover& AddMover(SceneNode& root, SceneNode& node, Vec3 a, Vec3 b, float speed, bool startFormB) {
    SceneNode& pointA = root.CreateChild(node.Name() + " A");
    pointA.SetPosition(a);
    SceneNode& pointB = root.CreateChild(node.Name() + " B");
    pointB.SetPosition(b);
    Mover& mover = node.AddComponent<Mover>();
    mover.pointA = &pointA;
    mover.pointB = &pointB;
    mover.speed = speed;
    mover.startFormB = startFormB;
    return mover;
}

} // namespace

void BuildDecorations(Scene& scene) {
    SceneNode& root = scene.CreateNode("Decorations");

    // Circles over the island: a turning pivot carries the gull on its rim, nose first.
    SceneNode& pivot = root.CreateChild("GullCircle");
    pivot.SetPosition({-2.0f, 7.0f, 17.0f});
    pivot.AddComponent<Rotator>().speedRot = {0.0f, -40.0f, 0.0f};
    SceneNode& circling = pivot.CreateChild("Gull");
    circling.SetLocalPosition({4.0f, 0.0f, 0.0f});

    // Glides across the bay between the boat and the island, out of the boat's way above it.
    SceneNode& gliding = root.CreateChild("Gull");
    AddMover(root, gliding, {-9.0f, 5.5f, 8.0f}, {9.0f, 6.5f, 11.0f}, 1.5f, false);

    // Bobs on the swell in front of the boat, swaying as it turns.
    SceneNode& buoy = root.CreateChild("Buoy");
    AddMover(root, buoy, {-4.5f, -0.45f, -5.2f}, {-4.5f, -0.2f, -5.2f}, 0.25f, false);
    buoy.AddComponent<Rotator>().speedRot = {0.0f, 25.0f, 0.0f};

    // Crests roll a few units along the water beside the boat, out of step with each other.
    const Vec3 crests[] = {{4.5f, -0.28f, -5.0f}, {-7.0f, -0.28f, 3.0f}, {3.5f, -0.28f, 6.5f}};
    for (int i = 0; i < 3; ++i) {
        SceneNode& crest = root.CreateChild("WaveCrest");
        const Vec3 from = crests[i];
        AddMover(root, crest, from, from + Vec3{2.5f, 0.0f, 0.5f}, 0.6f + 0.15f * static_cast<float>(i),
                 i % 2 == 1);
    }
}

} // namespace dh
