#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavSurface.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "game/fx/ParticlesManager.h"
#include "game/island/Resurce.h"
#include "game/scene/looks/EffectLook.h"
#include "game/scene/looks/IslandLook.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

Bounds WorldBounds(const SceneNode& node) {
    Bounds b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (const MeshRenderer* r : node.GetComponentsInChildren<MeshRenderer>()) {
        Mat4 world = Mat4::TRS(r->Node().Position(), r->Node().Rotation(), r->Node().LossyScale());
        for (Vec3 p : r->mesh->positions) {
            Vec3 w = world.MultiplyPoint3x4(p);
            b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
            b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
        }
    }
    return b;
}

int MeshCount(const SceneNode& node) {
    return static_cast<int>(node.GetComponentsInChildren<MeshRenderer>().size());
}

TEST(IslandLooks, TheGroundFollowsItsWalkableOutlineWithABeachBeyondIt) {
    Scene scene;
    SceneNode& ground = scene.CreateNode("Ground");
    ground.AddComponent<NavSurface>().AddPolygon(
        {{-5, 0, 8}, {5, 0, 8}, {7, 0, 16}, {0, 0, 22}, {-7, 0, 16}});
    DressIslandGround(ground, "test island");
    Bounds b = WorldBounds(ground);
    // The beach reaches past the walkable outline; nothing strays far beyond it.
    EXPECT_LT(b.min.x, -7.0f);
    EXPECT_GT(b.min.x, -10.0f);
    EXPECT_GT(b.max.z, 22.0f);
    EXPECT_LT(b.max.z, 25.0f);
    EXPECT_LT(b.min.z, 8.0f);
    // The meadow's top is where the walkers' feet are; the island reaches into the sea.
    EXPECT_NEAR(b.max.y, 0.6f, 0.6f);
    EXPECT_LT(b.min.y, -0.5f);
}

TEST(IslandLooks, DecorationsRepeatForASeedAndNeverDrawFromTheGamesGenerator) {
    Random::Seed(77);
    float expected = Random::Range(0.0f, 1.0f);
    Random::Seed(77);
    Scene scene;
    SceneNode& a = scene.CreateNode("a");
    SceneNode& b = scene.CreateNode("b");
    DressIslandGround(a, "same seed");
    DressIslandGround(b, "same seed");
    EXPECT_EQ(Random::Range(0.0f, 1.0f), expected);
    // Same shore, same meshes (shared, not rebuilt).
    EXPECT_EQ(a.FindChild("Shore")->GetComponent<MeshRenderer>()->mesh,
              b.FindChild("Shore")->GetComponent<MeshRenderer>()->mesh);
    SceneNode& c = scene.CreateNode("c");
    DressIslandGround(c, "another seed");
    EXPECT_NE(a.FindChild("Shore")->GetComponent<MeshRenderer>()->mesh,
              c.FindChild("Shore")->GetComponent<MeshRenderer>()->mesh);
}

// A resource as the island templates build one: pieces round the model, a carried piece.
SceneNode& MakeResource(Scene& scene, const std::string& name, const std::string& kind, int pieces,
                        float bottom, float top) {
    SceneNode& root = scene.CreateNode(name);
    SceneNode& model = root.CreateChild("Model");
    Resurce& res = root.AddComponent<Resurce>();
    res.SetID(kind);
    res.modelResurce = Ref<SceneNode>(model);
    res.resBackpackPrefab = {"Piece", [](SceneNode& r) { r.CreateChild("Model"); }};
    for (int i = 0; i < pieces; ++i) {
        SceneNode& piece = model.CreateChild("Piece" + std::to_string(i));
        float t = static_cast<float>(i) / static_cast<float>(pieces - 1);
        piece.SetLocalPosition(
            {0.6f * std::sin(2.4f * i), bottom + (top - bottom) * t, 0.6f * std::cos(2.4f * i)});
        res.partsOfRes.emplace_back(piece);
    }
    return root;
}

TEST(IslandLooks, TreesAndRocksAreBuiltFromTheirBreakablePiecesAndCarryTheirPiece) {
    struct Case {
        const char* name;
        const char* kind;
        const char* pieceMesh;
        int partsPerPiece; // trees: the crown's bit and the trunk below it
        const char* carried;
    };
    const Case cases[] = {
        {"TreePine", "wood", "Needles", 2, "Log"},
        {"TreeOak", "wood", "Leaves", 2, "Log"},
        {"TreeBirch", "wood", "Leaves", 2, "Log"},
        {"RockBig", "stone", "Chunk", 1, "Stone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        bool tree = c.kind == std::string("wood");
        SceneNode& root = MakeResource(scene, c.name, c.kind, 6, tree ? 1.5f : 0.2f, 3.0f);
        DressResurce(root, c.name);
        Resurce& res = *root.GetComponent<Resurce>();
        // Every piece carries its own parts, so breaking a piece off takes them with it.
        for (const Ref<SceneNode>& piece : res.partsOfRes) {
            ASSERT_NE(piece->FindChild(c.pieceMesh), nullptr);
            EXPECT_EQ(MeshCount(*piece), c.partsPerPiece);
        }
        // What stands when every piece is gone (a stump, a boulder) is not a piece, and a
        // felled tree's stump stays below its lowest piece.
        std::vector<const MeshRenderer*> standing;
        for (const MeshRenderer* r : res.modelResurce->GetComponentsInChildren<MeshRenderer>())
            if (r->Node().Parent() == res.modelResurce.Get())
                standing.push_back(r);
        ASSERT_FALSE(standing.empty());
        if (tree) {
            for (const Ref<SceneNode>& piece : res.partsOfRes)
                piece->SetActive(false);
            EXPECT_LT(WorldBounds(*res.modelResurce).max.y, 1.5f);
        } else {
            // A broken rock is a low heap of rubble, no boulder.
            const float whole = WorldBounds(root).max.y;
            for (const Ref<SceneNode>& piece : res.partsOfRes)
                piece->SetActive(false);
            res.Dead();
            FixedStepRunner(scene).RunFrames(1);
            EXPECT_NE(root.FindChild("Rubble"), nullptr);
            EXPECT_GT(MeshCount(root), 0);
            EXPECT_LT(WorldBounds(root).max.y, 0.5f * whole);
        }
        SceneNode& carried = scene.Spawn(res.resBackpackPrefab, {}, Quat::Identity());
        EXPECT_NE(carried.FindDescendant(c.carried), nullptr);
    }
}

TEST(EffectLooks, EveryEffectOfTheParticleManagerPlaysParticles) {
    Scene scene;
    ParticlesManager& particles = scene.CreateNode("ParticlesManager").AddComponent<ParticlesManager>();
    DressParticles(particles);
    FixedStepRunner runner(scene);
    std::vector<std::pair<std::string, const Template*>> effects = {{"spawn", &particles.instUnitParticle},
                                                                    {"merge", &particles.mergeParticle}};
    for (const ResurceParticle& hit : particles.resurceParticles)
        effects.emplace_back(hit.id, &hit.particlePrefab);
    ASSERT_EQ(effects.size(), 4u);
    for (const auto& [what, tpl] : effects) {
        SceneNode& fx = scene.Spawn(*tpl, {}, Quat::Identity());
        runner.RunFrames(2);
        int live = 0;
        for (const ParticleSystem* ps : fx.GetComponentsInChildren<ParticleSystem>())
            live += ps->ParticleCount();
        EXPECT_GT(live, 5) << what;
    }

    // The hint's sign shows with its sparkles, and goes with them.
    SceneNode& sign = *particles.magnetPlus->Node().FindChild("Sign");
    runner.RunFrames(1);
    EXPECT_FALSE(sign.ActiveSelf());
    particles.ShowMagnetPlus({-1, 1, 0}, {1, 1, 0});
    runner.RunFrames(2);
    EXPECT_TRUE(sign.ActiveSelf());
    EXPECT_GT(particles.magnetPlus->ParticleCount(), 0);
    particles.StopShowingMagnets();
    runner.RunFrames(1);
    EXPECT_FALSE(sign.ActiveSelf());

    // The refused merge's minus floats over both units' heads (units stand about two
    // world units tall), where the dragged unit cannot cover it.
    SceneNode& minus = *particles.magnetMinus->Node().FindChild("Sign");
    particles.ShowMagnetMinus({-1, 1, 0}, {1, 1, 0});
    runner.RunFrames(2);
    ASSERT_TRUE(minus.ActiveSelf());
    EXPECT_GT(minus.Position().y, 1.0f + 2.0f);
}

} // namespace
} // namespace dh
