/*
 * Launches the game scene, lists the drawn decorations once, and compares where they are a second
 * apart. The list holds raw node pointers, and the position and rotation snapshots run parallel to
 * it by index, so the list must not be reordered or rebuilt between the two looks.
 */
#include "engine/physics/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/fx/Mover.h"
#include "game/fx/Rotator.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace dh {
namespace {

using Decorations = test::GameFixture;

// Searches depth first and stops at the first hit. A renderer whose mesh is unset does not count,
// and the search then goes on into the children.
bool HasMesh(const SceneNode& node) {
    if (const MeshRenderer* r = node.GetComponent<MeshRenderer>(); r && r->mesh)
        return true;
    for (const auto& child : node.Children())
        if (HasMesh(*child))
            return true;
    return false;
}

// Every drawn decoration under the "Decorations" node: gulls (also those a circling
// pivot carries), the buoy and the crests.
std::vector<SceneNode*> Decorated(SceneNode& root) {
    std::vector<SceneNode*> found;
    for (const auto& child : root.Children()) {
        // The name is tested first, so a pivot is replaced by its children even if it carries a
        // Mover or Rotator itself.
        if (child->Name() == "GullCircle") {
            for (const auto& gull : child->Children())
                found.push_back(gull.get());
        } else if (child->GetComponent<Mover>() || child->GetComponent<Rotator>()) {
            found.push_back(child.get());
        }
    }
    return found;
}

TEST_F(Decorations, GullsABuoyAndWaveCrestsMoveOnScreenFromTheStart) {
    Launch();
    SceneNode* root = scene->FindNode("Decorations");
    ASSERT_NE(root, nullptr);
    std::vector<SceneNode*> decorations = Decorated(*root);
    std::map<std::string, int> kinds;
    for (SceneNode* d : decorations)
        ++kinds[d->Name()];
    EXPECT_EQ(kinds["Gull"], 2);
    EXPECT_EQ(kinds["Buoy"], 1);
    EXPECT_GE(kinds["WaveCrest"], 2);

    Frames(1);
    std::vector<Vec3> before;
    std::vector<Quat> turnedBefore;
    for (SceneNode* d : decorations) {
        before.push_back(d->Position());
        turnedBefore.push_back(d->Rotation());
    }
    Seconds(1.0f);
    const Vec2 screen = Camera::ScreenSize();
    for (size_t i = 0; i < decorations.size(); ++i) {
        SceneNode& d = *decorations[i];
        SCOPED_TRACE(d.Name() + " " + std::to_string(i));
        EXPECT_TRUE(HasMesh(d)) << "drawn";
        EXPECT_GT((d.Position() - before[i]).Length(), 0.1f) << "moved in a second";
        const Vec3 p = Camera::Main()->WorldToScreenPoint(d.Position());
        // A point behind the camera can still project to x and y inside the screen, so depth is
        // checked as well.
        EXPECT_GT(p.z, 0.0f);
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, screen.x);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, screen.y);
    }
    // The buoy sways as it bobs.
    SceneNode* buoy = root->FindChild("Buoy");
    ASSERT_NE(buoy, nullptr);
    for (size_t i = 0; i < decorations.size(); ++i) {
        if (decorations[i] == buoy) {
            // q and -q are the same rotation, hence the absolute value. For unit quaternions the
            // dot is the cosine of half the angle between them, so below 0.999 means a turn of
            // more than about 5 degrees.
            EXPECT_LT(std::abs(Quat::Dot(buoy->Rotation(), turnedBefore[i])), 0.999f);
        }
    }
}

} // namespace
} // namespace dh
