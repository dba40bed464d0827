/*
 * Builds small trees in code, spawns them into a live scene and steps it in fixed frames, then
 * checks stock, thrown pieces, model shake, standing points, restore and tool hits from the
 * outside. Blow strings extraction, shake and death test together in the order the resource
 * expects. Ground has to be baked before a tree is spawned, because the tree finds its standing
 * points from the navigation mesh early in its life. The fixture's scene is shared by all cases of
 * a table, so most loops destroy their tree and run a frame before the next case.
 */
#include "game/island/Resurce.h"
#include "engine/log/Log.h"
#include "engine/math/Scalar.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"
#include "game/fx/ParticlesManager.h"

#include "game/island/ResurceInternals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dh {
namespace {

// Compares axis by axis, so a failure tells which coordinate is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A tree as the island templates make one: a model with its pieces in a circle around it,
// a trigger volume on the resource's own node and a carried-piece template.
Template TreeTemplate(int stock, int pieces, bool withCarriedPiece = true) {
    // The lambda copies stock, pieces and withCarriedPiece, since it runs when the template is
    // spawned, after this function has returned.
    return {"tree", [=](SceneNode& root) {
                SceneNode& model = root.CreateChild("model");
                Resurce& tree = root.AddComponent<Resurce>();
                tree.SetID("wood");
                tree.countResuceTotal = stock;
                tree.modelResurce = model;
                for (int i = 0; i < pieces; ++i) {
                    // Pieces stand 36 degrees apart, so ten close the circle and each is 0.1
                    // higher than the one before. Piece 3 is at 108 degrees: x = 0.8 * sin = 0.76,
                    // y = 1.3, z = 0.8 * cos = -0.25.
                    float angle = static_cast<float>(i) * 36.0f * DEG2RAD;
                    SceneNode& piece = model.CreateChild("piece" + std::to_string(i));
                    piece.SetLocalPosition({0.8f * std::sin(angle), 1.0f + 0.1f * static_cast<float>(i),
                                            0.8f * std::cos(angle)});
                    // The position in partsOfRes equals i, and the tests name pieces by that
                    // index.
                    tree.partsOfRes.push_back(piece);
                }
                SphereCollider& volume = root.AddComponent<SphereCollider>();
                volume.isTrigger = true;
                volume.radius = 1.5f;
                // Left out, the prefab keeps its default, which is the case where no carried piece
                // can be made.
                if (withCarriedPiece)
                    tree.resBackpackPrefab = {"log", [](SceneNode&) {}};
            }};
}

class ResurceTest : public ::testing::Test {
protected:
    // A power of two is exact in binary, so frame counts turn into times without rounding: 48
    // frames are exactly 0.75 s.
    static constexpr float STEP = 1.0f / 64.0f;

    // Flat walkable ground: sizeX by sizeZ centred on `centre`.
    void Ground(float sizeX, float sizeZ, Vec3 centre = {}) {
        SceneNode& ground = scene.CreateNode("ground");
        ground.AddComponent<NavSurface>().AddRectangle(sizeX, sizeZ, centre);
        // Baking comes after the rectangle is added, since it works from the surfaces found on the
        // node.
        scene.System<Navigation>().Bake(ground);
    }
    // A tree spawned at `at` and past its start-up.
    Resurce& Tree(Vec3 at, int stock, int pieces) {
        Resurce& tree = *scene.SpawnAs<Resurce>(TreeTemplate(stock, pieces), at, Quat::Identity());
        // One frame lets the start-up run, so the stock is filled before a test reads it.
        Frames(1);
        return tree;
    }
    void Frames(int n) { FixedStepRunner(scene, STEP).RunFrames(n); }
    void Seconds(float s) { FixedStepRunner(scene, STEP).RunSeconds(s); }

    Scene scene;
};

// One blow as the harvesting worker strikes it: ask, take, shake, test.
struct BlowResult {
    int extracted;
    bool dead;
};
BlowResult Blow(Resurce& tree, int blowSize) {
    // The ask is cut to what is left before it is taken. With 1 unit left and a blow of 3,
    // AvailableCount gives 1 and the extraction returns 1. CheckDead comes last so that the blow
    // taking the final unit already reports the death.
    int taken = tree.ResourceExtraction(tree.AvailableCount(blowSize)).count;
    tree.ExtractionEffect();
    return {taken, tree.CheckDead()};
}

TEST_F(ResurceTest, BlowsTakeTheStockAndBreakOffOneGroupEachFromTheEndOfThePieces) {
    struct Case {
        const char* what;
        int stock;
        int pieces;
        int blowSize;
        std::vector<int> extracted;        // per blow
        std::vector<std::set<int>> thrown; // authored piece indices thrown by each blow
    };
    // The pieces are split into as many groups as there are units, pieces / stock in each, and the
    // last group also takes the remainder. Stock 3 with 10 pieces gives 3, 3 and 4, so the first
    // blow throws pieces 6 to 9. Stock 4 with 2 pieces gives 0 per group, so the last group holds
    // both and the later blows throw nothing.
    const Case cases[] = {
        {"one piece per unit", 10, 10, 3, {3, 3, 3, 1}, {{9}, {8}, {7}, {6}}},
        {"remainder in the last group", 3, 10, 1, {1, 1, 1}, {{6, 7, 8, 9}, {3, 4, 5}, {0, 1, 2}}},
        {"more stock than pieces", 4, 2, 1, {1, 1, 1, 1}, {{0, 1}, {}, {}, {}}},
        {"no pieces", 2, 0, 1, {1, 1}, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resurce& tree = Tree({}, c.stock, c.pieces);
        EXPECT_EQ(tree.countResuceCurrent, c.stock);
        std::set<int> gone;
        for (size_t blow = 0; blow < c.extracted.size(); ++blow) {
            SCOPED_TRACE("blow " + std::to_string(blow + 1));
            BlowResult result = Blow(tree, c.blowSize);
            EXPECT_EQ(result.extracted, c.extracted[blow]);
            // Only the last blow listed may report death; an earlier one would mean the stock ran
            // out too soon.
            EXPECT_EQ(result.dead, blow + 1 == c.extracted.size());
            std::set<int> thrownNow;
            // A thrown piece is known by its lost parent, and gone filters out those of earlier
            // blows. The pieces can still be dereferenced here: a flight takes a second, and at
            // most 12 frames have passed since the first throw.
            for (int i = 0; i < c.pieces; ++i)
                if (!tree.partsOfRes[i]->Parent() && !gone.count(i))
                    thrownNow.insert(i);
            EXPECT_EQ(thrownNow, c.thrown[blow]);
            gone.insert(thrownNow.begin(), thrownNow.end());
            Frames(4);
        }
        EXPECT_TRUE(tree.isDead);
        EXPECT_EQ(tree.countResuceCurrent, 0);
        EXPECT_EQ(tree.AvailableCount(3), 0);
        // Longer than the one-second flight, so the refs of thrown pieces have turned null while
        // the others still hold.
        Seconds(1.2f);
        for (int i = 0; i < c.pieces; ++i)
            EXPECT_EQ(static_cast<bool>(tree.partsOfRes[i]), !gone.count(i)) << "piece " << i;
        // Each blow uses up one group whatever it extracts: stock 10 struck four times leaves 6
        // groups, although no units are left.
        EXPECT_EQ(ResurceInternals::Groups(tree).size(), static_cast<size_t>(c.stock) - c.extracted.size());
        // Each case spawns its tree at the origin, so the old one has to go first.
        Destroy(tree.Node());
        Frames(1);
    }
}

TEST_F(ResurceTest, ABrokenOffPieceJumpsOutwardFromTheCentreAndIsGoneWhenItLands) {
    // Raised off the ground, so the outward throw also shows the resource's own height.
    const Vec3 centre{10.0f, 1.0f, 5.0f};
    // One unit and one piece make a single group, so one blow is sure to throw this piece.
    Resurce& tree = Tree(centre, 1, 1);
    SceneNode& piece = *tree.partsOfRes[0];
    piece.SetPosition(centre + Vec3{1.0f, 2.0f, 0.0f});
    const Vec3 from = piece.Position();
    Blow(tree, 1);
    EXPECT_EQ(piece.Parent(), nullptr);
    // Letting go of the parent must not move the piece in the world; the flight starts from where
    // it stood.
    ExpectNear(piece.Position(), from);

    // d = (-1, 1, 0): normalised and tripled, its x pushes the piece 3 / sqrt(2) outward.
    const Vec3 landing{from.x + 3.0f / std::sqrt(2.0f), centre.y, from.z};
    Frames(48);
    // 48 of the flight's 64 frames are 0.75 of the way in time. InSine gives 1 - cos(67.5 degrees)
    // = 0.617, so x has moved 2.121 * 0.617 = 1.31, from 11 to about 12.31.
    float eased = Evaluate(Ease::InSine, 48.0f / 64.0f);
    EXPECT_NEAR(piece.Position().x, from.x + (landing.x - from.x) * eased, 1e-3f);
    // The piece stands straight along x from the centre, so the throw has no z part.
    EXPECT_NEAR(piece.Position().z, from.z, 1e-4f);
    // Makes 65 frames in all, one past the end of the flight, when the piece is destroyed and its
    // ref reads null.
    Frames(17);
    EXPECT_FALSE(tree.partsOfRes[0]);
}

TEST_F(ResurceTest, OverlappingBlowsShakeTheModelAndLeaveItWhereItStarted) {
    // No pieces, so only the shake is at work, and ten units outlast the four blows.
    Resurce& tree = Tree({2.0f, 0.5f, -3.0f}, 10, 0);
    SceneNode& model = *tree.modelResurce;
    const Vec3 startPos = model.Position();
    const Quat startRot = model.Rotation();
    float widest = 0.0f;
    for (int blow = 0; blow < 4; ++blow) {
        Blow(tree, 1);
        // Six frames are under a tenth of a second, so the next blow comes while the last shake is
        // still running.
        for (int frame = 0; frame < 6; ++frame) {
            Frames(1);
            Vec3 offset = model.Position() - startPos;
            // The bound is measured from the position before the first blow. A shake that took the
            // already displaced model as its origin could drift past it.
            EXPECT_LE(std::abs(offset.x), 0.05f + 1e-5f);
            // Exact comparison: the shake stays in the horizontal plane and must not touch the
            // height.
            EXPECT_EQ(offset.y, 0.0f);
            EXPECT_LE(std::abs(offset.z), 0.05f + 1e-5f);
            widest = std::max(widest, offset.Length());
        }
    }
    // Without this the test would also pass for a model that never moves.
    EXPECT_GT(widest, 0.0f);
    // Time for the last shake to end, after which both position and rotation must be back.
    Seconds(0.5f);
    ExpectNear(model.Position(), startPos, 1e-5f);
    EXPECT_LT(Quat::Angle(model.Rotation(), startRot), 1e-2f);
}

// Where the ring's candidates land for a start angle: kept as they are on ground that
// reaches x = `edgeX`, snapped onto the edge within a unit of it, dropped beyond.
std::vector<Vec3> ExpectedRing(Vec3 centre, float startAngle, float edgeX) {
    std::vector<Vec3> ring;
    for (int k = 0; k < 6; ++k) {
        // The angle runs from +z towards +x, in steps of 60 degrees. With start 160, centre x 0
        // and edge 0, the x values are 0.75, -1.41, -2.17, -0.75, 1.41 and 2.17: the first is
        // snapped to 0, the next three are kept and the last two dropped, leaving four points.
        float angle = (startAngle + 60.0f * static_cast<float>(k)) * DEG2RAD;
        Vec3 candidate = centre + Vec3{std::sin(angle), 0.0f, std::cos(angle)} * 2.2f;
        if (candidate.x <= edgeX)
            ring.push_back(candidate);
        else if (candidate.x <= edgeX + 1.0f)
            ring.push_back({edgeX, candidate.y, candidate.z});
    }
    return ring;
}

TEST_F(ResurceTest, TheRingHasSixPointsOnOpenGroundAndLosesThoseWithNoGroundWithinAUnit) {
    struct Case {
        const char* what;
        float groundMaxX; // the ground spans x from -20 to this
    };
    for (const Case& c : {Case{"open ground", 20.0f}, Case{"at the shore", 0.0f}}) {
        SceneNode& ground = scene.CreateNode("ground");
        // The width and centre are worked out so that the left side stays at -20. For the shore, a
        // width of 20 centred on -10 spans -20 to 0, and the edge runs right through the tree.
        ground.AddComponent<NavSurface>().AddRectangle(20.0f + c.groundMaxX, 40.0f,
                                                       {(c.groundMaxX - 20.0f) * 0.5f, 0.0f, 0.0f});
        scene.System<Navigation>().Bake(ground);
        std::set<size_t> counts;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            // The same seed is set twice: the first draw foretells the start angle, the second
            // seeding lets the tree draw that same value. This holds only while the start angle is
            // the first number drawn after seeding.
            Random::Seed(seed);
            const float startAngle = Random::Range(145.0f, 225.0f);
            Random::Seed(seed);
            const Vec3 centre{0.0f, 0.0f, 3.0f};
            Resurce& tree = Tree(centre, 5, 0);
            std::vector<Vec3> expected = ExpectedRing(centre, startAngle, c.groundMaxX);
            const std::vector<Vec3>& ring = ResurceInternals::Points(tree);
            // Stops here on a mismatch, as the loop below indexes both lists by the ring's size.
            ASSERT_EQ(ring.size(), expected.size());
            for (size_t i = 0; i < ring.size(); ++i)
                ExpectNear(ring[i], expected[i], 1e-3f);
            // The first candidate stands on the -z side whatever the draw.
            if (c.groundMaxX > 10.0f) {
                // The start angle lies between 145 and 225 degrees. At 225, z is 2.2 * cos(45) =
                // 1.56 below the centre, the least it can be; x goes from +1.26 at 145 to -1.56 at
                // 225.
                EXPECT_LT(ring.front().z, centre.z - 2.2f * std::cos(45.0f * DEG2RAD) + 1e-3f);
                EXPECT_LT(ring.front().x, centre.x + 2.2f * std::sin(35.0f * DEG2RAD) + 1e-3f);
                EXPECT_GT(ring.front().x, centre.x - 2.2f * std::sin(45.0f * DEG2RAD) - 1e-3f);
            }
            counts.insert(ring.size());
            Destroy(tree.Node());
        }
        // The set is sorted, so its last element is the largest ring seen and its first the
        // smallest. Near the shore each seed must lose some points but keep at least one.
        if (c.groundMaxX > 10.0f)
            EXPECT_EQ(counts, std::set<size_t>{6});
        else
            EXPECT_TRUE(*counts.rbegin() < 6 && *counts.begin() > 0);
        // Otherwise the wide ground would still lie under the shore case and no point would be
        // lost.
        Destroy(ground);
        Frames(1);
    }
}

TEST_F(ResurceTest, WorkersAreHandedTheRingInTurnAndEachOneIsCounted) {
    // Ground on the +x side only: a ring of fewer than six points.
    Ground(10.0f, 40.0f, {25.0f, 0.0f, 0.0f});
    // The ground spans x from 20 to 30, so the tree stands on its edge.
    Resurce& tree = Tree({20.0f, 0.0f, 0.0f}, 5, 0);
    const std::vector<Vec3> ring = ResurceInternals::Points(tree);
    ASSERT_GT(ring.size(), 0u);
    ASSERT_LT(ring.size(), 6u);
    // Goes one worker past the end, so the last one must get the first point again.
    for (size_t worker = 0; worker <= ring.size(); ++worker)
        ExpectNear(tree.GetPoint(), ring[worker % ring.size()]);
    // The count goes on past the ring's size; only the choice of point wraps around.
    EXPECT_EQ(tree.curPointTotal, static_cast<int>(ring.size()) + 1);

    // The level's reset between runs leaves the turn where it was.
    tree.curPointTotal = 0;
    // Size + 1 calls were made, so the next turn is index 1, although the count was set to 0. The
    // modulo covers a ring of a single point.
    ExpectNear(tree.GetPoint(), ring[1 % ring.size()]);
    EXPECT_EQ(tree.curPointTotal, 1);
}

TEST_F(ResurceTest, WithNoStandingPointTheWorkerIsSentToTheMeshNearestTheResource) {
    struct Case {
        const char* what;
        bool ground;
        Vec3 expected;
    };
    for (const Case& c : {Case{"ground out of reach of the ring", true, {5.0f, 0.0f, 0.0f}},
                          Case{"no mesh at all", false, {0.0f, 0.5f, 0.0f}}}) {
        SCOPED_TRACE(c.what);
        // A scene of its own for each case, so that the second has no mesh left over from the
        // first.
        Scene local;
        if (c.ground) {
            SceneNode& ground = local.CreateNode("ground");
            // Spans x from 5 to 15. The ring reaches x = 2.2 and searches one unit further, to
            // 3.2, so each candidate is dropped and the nearest mesh point is (5, 0, 0). With no
            // mesh the resource's own position is returned.
            ground.AddComponent<NavSurface>().AddRectangle(10.0f, 10.0f, {10.0f, 0.0f, 0.0f});
            local.System<Navigation>().Bake(ground);
        }
        Resurce& tree = *local.SpawnAs<Resurce>(TreeTemplate(3, 0), {0.0f, 0.5f, 0.0f}, Quat::Identity());
        FixedStepRunner(local).RunFrames(1);
        EXPECT_TRUE(ResurceInternals::Points(tree).empty());
        ExpectNear(tree.GetPoint(), c.expected);
        // Asking again gives the same place, and the worker is still counted.
        ExpectNear(tree.GetPoint(), c.expected);
        EXPECT_EQ(tree.curPointTotal, 2);
    }
}

TEST_F(ResurceTest, AvailableCountIsWhatIsLeftUpToTheAskNeverBelowNothing) {
    struct Case {
        int left;
        int ask;
        int expected;
    };
    Resurce& tree = Tree({}, 5, 0);
    // A negative stock or a negative ask gives 0 and leaves the stock alone: asking -1 of 4 must
    // not raise it to 5.
    for (const Case& c : {Case{2, 5, 2}, Case{0, 5, 0}, Case{5, 3, 3}, Case{-2, 5, 0}, Case{4, -1, 0}}) {
        SCOPED_TRACE(std::to_string(c.left) + " left, asked " + std::to_string(c.ask));
        tree.countResuceCurrent = c.left;
        EXPECT_EQ(tree.AvailableCount(c.ask), c.expected);
        // Passes the raw ask, not the capped one, so the extraction has to do the capping itself.
        ResurceItem item = tree.ResourceExtraction(c.ask);
        EXPECT_EQ(item.id, "wood");
        EXPECT_EQ(item.count, c.expected);
        EXPECT_EQ(tree.countResuceCurrent, c.left - c.expected);
    }
}

TEST_F(ResurceTest, ARestoreShowsOneMissingGroupPerMissingUnitAFifthOfASecondLater) {
    struct Case {
        int left;
        bool dead;
        int piecesKept; // the first ones in authored order
    };
    Ground(40.0f, 40.0f);
    // Five units and five pieces make one piece per group, so 2 left of 5 hides pieces 2, 3 and 4.
    // A count above the total hides nothing, one below zero hides all, and both are stored as
    // given.
    for (const Case& c :
         {Case{2, false, 2}, Case{0, true, 0}, Case{7, false, 5}, Case{-1, true, 0}, Case{5, false, 5}}) {
        SCOPED_TRACE(std::to_string(c.left) + " left of 5");
        // Restored at once, as the island does right after creating it, before its start-up.
        Resurce& tree = *scene.SpawnAs<Resurce>(TreeTemplate(5, 5), {}, Quat::Identity());
        tree.LoadDestroyedRes(c.left);
        EXPECT_EQ(tree.isDead, c.dead);
        EXPECT_EQ(tree.countResuceCurrent, c.left);
        // No frame has run yet, so the standing points must be there before the start-up.
        EXPECT_EQ(ResurceInternals::Points(tree).size(), 6u);
        // The checks at 0.1 s and 0.25 s lie on either side of the 0.2 s delay.
        Seconds(0.1f);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(tree.partsOfRes[i]) << "piece " << i << " vanished too early";
        Seconds(0.15f);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(static_cast<bool>(tree.partsOfRes[i]), i < c.piecesKept) << "piece " << i;
        // The start-up that follows does not refill the stock.
        EXPECT_EQ(tree.countResuceCurrent, c.left);
        // Breaking goes on from the end of what is left: pieces 2 to 4 are gone, so the blow
        // throws piece 1 and piece 0 stays attached.
        if (c.left == 2) {
            Blow(tree, 1);
            EXPECT_EQ(tree.partsOfRes[1]->Parent(), nullptr);
            EXPECT_NE(tree.partsOfRes[0]->Parent(), nullptr);
        }
        Destroy(tree.Node());
        Frames(1);
    }
}

TEST_F(ResurceTest, ACarriedPieceAppearsAtTheResourceUnrotatedAndLoose) {
    Resurce& tree = Tree({4.0f, 1.0f, -2.0f}, 3, 0);
    // Turns the resource, so that an unrotated piece proves it does not inherit the rotation.
    tree.Node().SetEulerAngles({0.0f, 90.0f, 0.0f});
    SceneNode* piece = tree.InstResurceBackpack();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Name(), "log(Clone)");
    EXPECT_EQ(piece->Parent(), nullptr);
    ExpectNear(piece->Position(), {4.0f, 1.0f, -2.0f});
    EXPECT_EQ(piece->Rotation(), Quat::Identity());

    Resurce& bare = *scene.SpawnAs<Resurce>(TreeTemplate(3, 0, false), {}, Quat::Identity());
    // Capturing starts after the spawn, so the message can only come from the call below.
    LogCapture log;
    EXPECT_EQ(bare.InstResurceBackpack(), nullptr);
    EXPECT_TRUE(log.Contains("[island]"));
}

// The hit effect: a tool's collider meeting the resource's volume plays the kind's effect
// at the tool's head.
class ToolContactTest : public ResurceTest {
protected:
    ToolContactTest() {
        // Wood has two entries and is not first in the list, so the lookup must match the kind and
        // stop at the first match.
        ParticlesManager& particles = scene.CreateNode("particles").AddComponent<ParticlesManager>();
        particles.resurceParticles = {{"stone", {"chips", [](SceneNode&) {}}},
                                      {"wood", {"splinters", [](SceneNode&) {}}},
                                      {"wood", {"second", [](SceneNode&) {}}}};
    }
    SceneNode& Tool(std::string tag, bool withHead) {
        SceneNode& tool = scene.CreateNode("axe");
        tool.SetTag(std::move(tag));
        // Starts out of reach, so that making the tool is not itself a contact.
        tool.SetPosition(FAR);
        tool.AddComponent<SphereCollider>().radius = 0.2f;
        if (withHead)
            tool.CreateChild("head").SetLocalPosition({0.0f, 0.5f, 0.0f});
        return tool;
    }
    std::vector<SceneNode*> Effects(std::string_view name) const {
        std::vector<SceneNode*> found;
        // Looks at root nodes only, so an effect counts when it is spawned without a parent and is
        // not on its way out.
        for (const auto& root : scene.Roots())
            if (root->Name() == name && !root->IsDestroying())
                found.push_back(root.get());
        return found;
    }
    void Swing(SceneNode& tool, int times) {
        for (int i = 0; i < times; ++i) {
            // One frame inside and one outside make one entry. Without the frame away, two swings
            // would be a single lasting contact.
            tool.SetPosition(AT);
            Frames(1);
            tool.SetPosition(FAR);
            Frames(1);
        }
    }

    // 1.12 from the origin, inside the reach of 1.5 + 0.2 of the two spheres; FAR is well outside
    // it.
    static constexpr Vec3 AT{1.0f, 0.5f, 0.0f};
    static constexpr Vec3 FAR{30.0f, 0.0f, 0.0f};
};

TEST_F(ToolContactTest, EachEntryOfAToolPlaysTheKindsFirstEffectAtItsHead) {
    Tree({}, 5, 0);
    // Two swings must give two effects, both at (1, 1, 0), half a unit above the tool's own
    // position.
    Swing(Tool("Tool", true), 2);
    std::vector<SceneNode*> played = Effects("splinters(Clone)");
    ASSERT_EQ(played.size(), 2u);
    for (SceneNode* effect : played)
        ExpectNear(effect->Position(), AT + Vec3{0.0f, 0.5f, 0.0f});
    EXPECT_TRUE(Effects("second(Clone)").empty());
    EXPECT_TRUE(Effects("chips(Clone)").empty());
}

TEST_F(ToolContactTest, OtherCollidersAndHeadlessToolsPlayNothing) {
    Tree({}, 5, 0);
    // Each tool misses on one point: the first two have a head but the wrong tag, the third has
    // the tag but no head to play the effect at.
    Swing(Tool("Untagged", true), 1);
    Swing(Tool("Player", true), 1);
    Swing(Tool("Tool", false), 1);
    EXPECT_TRUE(Effects("splinters(Clone)").empty());
}

TEST_F(ToolContactTest, AKindWithoutAnEffectPlaysNothing) {
    Resurce& tree = Tree({}, 5, 0);
    // The kind changes after the start-up, so it has to be read at the moment of contact; an
    // earlier lookup would still play the wood effect.
    tree.SetID("gold");
    Swing(Tool("Tool", true), 1);
    for (const char* name : {"splinters(Clone)", "chips(Clone)", "second(Clone)"})
        EXPECT_TRUE(Effects(name).empty()) << name;
}

} // namespace
} // namespace dh
