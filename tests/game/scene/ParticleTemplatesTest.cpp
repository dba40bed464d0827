/*
 * Launches the game through the fixture and checks its particle effects from the outside. One test
 * spawns the one-shot effects and follows the new scene node from its first frame to its removal;
 * the other drags units over each other and reads which merge hints are playing. Both launch past
 * the tutorial and then step game time by hand, so the assertions depend on how many steps have
 * run before them.
 */
#include "engine/fx/ParticleSystem.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/fx/ParticlesManager.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dh {
namespace {

// The particle looks the scene ships, in the whole game.
class ParticleLooks : public test::GameFixture {
protected:
    static ParticlesManager& Particles() { return *ParticlesManager::Instance(); }
    static MergeManager& Board() { return *MergeManager::Instance(); }

    // Presses on `unit` and slides it over `other`, keeping the finger down.
    void DragOver(const Unit& unit, const Unit& other) {
        // Both screen points are taken before the press, so the path stays fixed even if the held
        // unit moves while it is dragged.
        Vec2 from = ScreenPointOf(unit.Node().Position());
        Vec2 to = ScreenPointOf(other.Node().Position());
        PressAt(from);
        // Six moves at i/6 of the way: the first covers a sixth, and i = 6 gives a factor of 1,
        // which lands on `to`. The finger stays down, so the caller has to end the drag with
        // ReleaseAt.
        for (int i = 1; i <= 6; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / 6.0f));
    }
    static void ExpectAlong(Vec3 actual, Vec3 expected) {
        // With both vectors normalised the dot product is the cosine of the angle between them, so
        // lengths don't count and 0.99 allows about 8 degrees.
        EXPECT_GT(Vec3::Dot(actual.Normalized(), expected.Normalized()), 0.99f)
            << actual.x << ", " << actual.y << ", " << actual.z;
    }
};

TEST_F(ParticleLooks, EveryOneShotEffectPlaysAtOnceAndHasDiedOutBeforeItIsRemoved) {
    LaunchWithoutTutorial();
    ParticlesManager& particles = Particles();
    struct Case {
        std::string what;
        std::function<void(Vec3)> spawn;
    };
    std::vector<Case> cases = {
        {"unit placed", [&](Vec3 p) { particles.InitInstUnitParticle(p); }},
        {"merge", [&](Vec3 p) { particles.InitMergeParticle(p); }},
        {"shot", [&](Vec3 p) { particles.Shot(p); }},
    };
    // Every kind that sells has a hit effect of its own.
    for (const ResurcePrice& price : MoneyManager::Instance()->resurceData->ResurcePrices())
        cases.push_back(
            {"hit on " + price.id, [&, id = price.id](Vec3 p) { particles.InitResurceParticle(id, p); }});
    // Three fixed effects plus at least two priced resources; an empty price list would otherwise
    // leave the hit effects untested without a failure.
    ASSERT_GE(cases.size(), 5u);

    const float lifetime = particles.timeToDestroyParticle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The spawn calls hand back no node, so the effect is found as the one root added, at the
        // end of the list.
        const size_t before = scene->Roots().size();
        c.spawn(Vec3(1.0f, 2.0f, 3.0f));
        ASSERT_EQ(scene->Roots().size(), before + 1);
        Ref<SceneNode> effect(*scene->Roots().back());
        Ref<ParticleSystem> system(effect->GetComponent<ParticleSystem>());
        ASSERT_TRUE(system);
        Frames(1);
        EXPECT_TRUE(system->IsPlaying());
        EXPECT_GT(system->ParticleCount(), 0);
        // Together with the frame already run, this stops just short of the lifetime: the node
        // must still exist, but its last particle must be gone, or it would vanish in plain sight.
        Seconds(lifetime - 2.0f * STEP);
        ASSERT_TRUE(effect);
        EXPECT_EQ(system->ParticleCount(), 0);
        // Two steps were held back above, so three more carry the time past the lifetime.
        Seconds(3.0f * STEP);
        EXPECT_TRUE(!effect || !effect->ActiveInHierarchy()) << "freed, or back in the pool";
    }
}

TEST_F(ParticleLooks, TheMergeHintStreamsBetweenTheUnitsWhileOneIsHeldOverAnother) {
    LaunchWithoutTutorial();
    ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
    // One unit already stands on the board, so this makes the pair that the test expects to match.
    ASSERT_TRUE(Board().InstUnit("1", 0));
    Seconds(0.5f);
    std::vector<Unit*> units = Board().GetAllUnits();
    ASSERT_EQ(units.size(), 2u);
    ParticlesManager& particles = Particles();

    DragOver(*units[0], *units[1]);
    EXPECT_TRUE(particles.magnetPlus->IsPlaying());
    EXPECT_TRUE(particles.magnetPlusA->IsPlaying());
    EXPECT_TRUE(particles.magnetPlusB->IsPlaying());
    EXPECT_FALSE(particles.magnetMinus->IsPlaying());
    // Each end streams toward the other, along the floor.
    Vec3 across = particles.magnetPlusBTR->Position() - particles.magnetPlusATR->Position();
    // Only the direction along the floor is compared, so a height difference between the two ends
    // must not tilt it.
    across.y = 0.0f;
    ExpectAlong(particles.magnetPlusA->Node().Forward(), across);
    ExpectAlong(particles.magnetPlusB->Node().Forward(), -across);
    // Letting go here merges the pair into one unit, which is why adding a single unit below
    // brings the count back to two.
    ReleaseAt(ScreenPointOf(units[1]->Node().Position()));
    Frames(1);
    EXPECT_FALSE(particles.magnetPlus->IsPlaying());
    EXPECT_FALSE(particles.magnetPlusA->IsPlaying());
    EXPECT_FALSE(particles.magnetPlusB->IsPlaying());

    // A unit of another kind: the red hint alone.
    ASSERT_TRUE(Board().InstUnit("2", 0));
    Seconds(0.5f);
    // Fetched again because the merge changed the board; the pointers from before it must not be
    // used.
    units = Board().GetAllUnits();
    ASSERT_EQ(units.size(), 2u);
    DragOver(*units[0], *units[1]);
    EXPECT_TRUE(particles.magnetMinus->IsPlaying());
    EXPECT_FALSE(particles.magnetPlus->IsPlaying());
    ReleaseAt(ScreenPointOf(units[1]->Node().Position()));
    EXPECT_FALSE(particles.magnetMinus->IsPlaying());
}

} // namespace
} // namespace dh
