/*
 * Plays real unit templates on the fixture's small island and checks them from start-up through
 * damage, death, removal and unloading at the boat. A spawned unit needs a frame for its start-up
 * before its health, backpack and label are read. StartRun then enters units in the level's lists,
 * which is how a death can be seen to take one out again. Results are read on both sides: in the
 * unit's own fields, and in the level's list, the log or the money total.
 */
#include "game/units/Unit.h"
#include "engine/log/Log.h"
#include "engine/physics/SphereCollider.h"
#include "game/units/states/GoToTargetState.h"

#include "UnitRunFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

class UnitTest : public test::UnitRunFixture {};

TEST_F(UnitTest, StartUpLabelsWorkersAboveTheirLevelAndGivesEveryUnitItsFullHealth) {
    struct Case {
        std::string id;
        int level;
        float labelHeight; // 0: no label
        std::string label;
        float health;
    };
    const Case cases[] = {
        {"1", 0, 1.7f, "0/5", 10.0f}, // a woodcutter
        {"2", 2, 2.1f, "0/9", 24.0f}, // a miner two levels up: 0.2 higher per level
        {"3", 1, 0.0f, "", 48.0f},    // soldiers have no label
        {"4", 0, 0.0f, "", 24.0f},
    };
    for (const Case& c : cases) {
        // Units of earlier cases stay in the scene, so the checks go through this reference and
        // never through a count or a search.
        Unit& unit = Player(c.id, c.level, {0.0f, 0.0f, 5.0f});
        Frames(1);
        SCOPED_TRACE("kind " + c.id + " level " + std::to_string(c.level));
        ASSERT_TRUE(unit.backpack);
        EXPECT_EQ(unit.backpack->MaxCount(), unit.unitParamsData->sizeBackpack);
        EXPECT_EQ(unit.Health(), c.health);
        if (c.labelHeight == 0.0f) {
            EXPECT_FALSE(unit.infoPanel);
            continue;
        }
        ASSERT_TRUE(unit.infoPanel);
        EXPECT_NEAR(unit.infoPanel->offset.y, c.labelHeight, 1e-5f);
        EXPECT_EQ(Label(unit), c.label);
    }

    Unit& enemy = Enemy({3.0f, 0.0f, 12.0f}, 2, 18);
    Frames(1);
    EXPECT_FALSE(enemy.infoPanel);
    EXPECT_EQ(enemy.Health(), 18.0f);

    // A unit that comes with a panel keeps it, whatever its side.
    Unit& soldier = Player("3", 0, {2.0f, 0.0f, 5.0f});
    // The panel is assigned before the next frame, while start-up is still to come. Kind 3 gets no
    // label of its own, so finding this one afterwards shows that start-up neither replaces nor
    // clears it.
    UnitPanel& own = scene->CreateNode("OwnPanel").AddComponent<UnitPanel>();
    soldier.infoPanel = own;
    Frames(1);
    EXPECT_EQ(soldier.infoPanel.Get(), &own);
}

TEST_F(UnitTest, BlowsLowerHealthWithoutBoundsOnlyTheFirstLethalOneKillsAndLossesCarryOver) {
    Unit& unit = Player("1", 0, {0.0f, 0.0f, 5.0f});
    Frames(1);
    // Puts the unit in the level's list; without that, the empty list checked after the death
    // would prove nothing.
    StartRun({&unit});
    ASSERT_EQ(unit.Health(), 10.0f);

    // Health runs 10, 7, 0.5, 20.5, 0 and -4 through this test. These values and the amounts
    // between them are exact in binary floating point, which is why plain equality is used.
    unit.TakeDamage(3.0f);
    StartRun({&unit});
    EXPECT_EQ(unit.Health(), 7.0f) << "health is filled only at start-up, not by a new run";

    unit.TakeDamage(6.5f);
    EXPECT_EQ(unit.Health(), 0.5f);
    EXPECT_FALSE(unit.isDead);
    unit.RestoreHealth(20.0f);
    EXPECT_EQ(unit.Health(), 20.5f) << "no upper bound";

    // Opened just before the lethal blow and kept to the end, so its counts are cumulative over
    // both later blows.
    LogCapture log;
    unit.TakeDamage(20.5f);
    EXPECT_TRUE(unit.isDead) << "health 0 is death";
    EXPECT_TRUE(level->units.empty());
    EXPECT_EQ(log.Count("0"), 1) << "the referee found it first in its list";
    // Remembered so that the second blow can be shown to add no further check, whatever number the
    // first one caused.
    const int checks = log.Count("CheckAllUnitsHome");
    EXPECT_GE(checks, 1);

    unit.TakeDamage(4.0f);
    EXPECT_EQ(unit.Health(), -4.0f) << "later blows still count, unclamped";
    EXPECT_EQ(log.Count("-1"), 0) << "a second death does not reach the referee";
    EXPECT_EQ(log.Count("CheckAllUnitsHome"), checks);
}

TEST_F(UnitTest, ADeadUnitLiesStillSinksThreeUnitsFromTwoAndAHalfSecondsAndIsGoneAtFourAndAHalf) {
    // The tree is 14 units from the worker, far enough that it is still walking half a second
    // later, when it is killed. It comes before the frame that finds its standing points.
    Tree({0.0f, 0.0f, 22.0f}, 5);
    Unit& worker = Player("1", 0, {0.0f, 0.0f, 8.0f});
    Frames(1);
    StartRun({&worker});
    Seconds(0.5f);
    ASSERT_TRUE(In<GoToTargetState>(worker));
    ASSERT_TRUE(worker.navigationAgent->IsWalking());
    // The node is destroyed during the test. A Ref turns false then, while the `worker` reference
    // would dangle, so the last checks go through `body`.
    Ref<SceneNode> body(worker.Node());
    const Vec3 at = body->Position();

    worker.Death();
    EXPECT_TRUE(worker.isDead);
    EXPECT_TRUE(level->units.empty());
    // The label is hidden at once, within Death itself, before any frame has passed.
    EXPECT_FALSE(worker.infoPanel->Node().ActiveSelf());
    Frames(1);
    EXPECT_EQ(worker.animator->CurrentStateName(), "die");

    // Together with the single frame above, this stops just short of the 2.5 seconds at which the
    // sinking begins.
    Seconds(2.4f);
    EXPECT_LT(Vec3::Distance(body->Position(), at), 1e-4f) << "the stopped agent no longer moves it";
    EXPECT_TRUE(In<GoToTargetState>(worker)) << "its state goes on running";

    Seconds(1.0f);
    // About 3.4 seconds after the death the body is on its way down. The two bounds ask for a
    // depth between 0.5 and 3 and leave the pace open.
    EXPECT_LT(body->Position().y, at.y - 0.5f);
    EXPECT_GT(body->Position().y, at.y - 3.0f);
    EXPECT_NEAR(body->Position().x, at.x, 1e-4f);
    EXPECT_NEAR(body->Position().z, at.z, 1e-4f);

    Seconds(1.0f); // 4.42 s after the death
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->Position().y, at.y - 3.0f, 0.02f);
    // Passes 4.5 seconds: 4.42 and 0.15 make 4.57, by which time the node must be gone.
    Seconds(0.15f);
    EXPECT_FALSE(body);
}

// What reaches the boat's unload volume decides whether anything is sold: only a collider on
// a direct child of a unit counts.
TEST_F(UnitTest, TheUnloadVolumeSellsOnlyForAColliderOnADirectChildOfAUnit) {
    enum class Probe { BodyOnChild, UnitsOwnNode, Grandchild, NodeWithoutParent, ChildOfNoUnit };
    struct Case {
        const char* what;
        Probe probe;
        bool sells;
    };
    const Case cases[] = {
        {"the unit's body on a direct child", Probe::BodyOnChild, true},
        {"the picking collider on the unit's own node", Probe::UnitsOwnNode, false},
        {"a collider deeper in the unit", Probe::Grandchild, false},
        {"a collider on a node without a parent", Probe::NodeWithoutParent, false},
        {"a collider under a node without a unit", Probe::ChildOfNoUnit, false},
    };
    const Vec3 inVolume{0.0f, 0.0f, 1.9f}; // the first boat's deck edge toward the island
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& unit = Player("1", 0, {0.0f, 0.0f, 6.0f});
        Frames(1);
        // Two loads are put in before anything touches the volume, so a sale shows both in the
        // money and in the emptied backpack.
        unit.backpack->AddResurceItem({"wood", 1});
        unit.backpack->AddResurceItem({"wood", 1});
        // Money carries over between cases: the first one earns 4, so later cases have to compare
        // with their own starting total.
        const int before = money->totalMoney;
        SceneNode& hitbox = *unit.Node().FindChild("Hitbox");
        // The hitbox is the collider that does sell, so it is switched off wherever another one is
        // being probed.
        if (c.probe != Probe::BodyOnChild)
            hitbox.GetComponent<Collider>()->SetEnabled(false);
        // In the last three cases the unit's own collider goes too, leaving the probe's added
        // collider as the one under test.
        if (c.probe != Probe::UnitsOwnNode && c.probe != Probe::BodyOnChild)
            unit.Node().GetComponent<Collider>()->SetEnabled(false);
        if (c.probe == Probe::Grandchild)
            unit.Node().FindDescendant("Body")->AddComponent<SphereCollider>().radius = 0.3f;
        // Here the unit stays at z = 6 and a lone collider enters the volume, with a full backpack
        // in the scene that must remain unsold.
        if (c.probe == Probe::NodeWithoutParent || c.probe == Probe::ChildOfNoUnit) {
            SceneNode& stray = c.probe == Probe::NodeWithoutParent
                                   ? scene->CreateNode("Stray")
                                   : scene->CreateNode("Crate").CreateChild("Stray");
            stray.AddComponent<SphereCollider>().radius = 0.3f;
            stray.SetPosition(inVolume + Vec3{0.0f, 0.5f, 0.0f});
        } else {
            unit.Node().SetPosition(inVolume);
        }
        Frames(2);
        if (c.sells) {
            EXPECT_EQ(money->totalMoney, before + 2 * 2) << "two loads of wood at 2 each";
            EXPECT_EQ(unit.backpack->GetCountitems(), 0);
            EXPECT_EQ(Label(unit), "0/5");
        } else {
            EXPECT_EQ(money->totalMoney, before);
            EXPECT_EQ(unit.backpack->GetCountitems(), 2);
        }
        // Removes the unit, and the frame lets the removal take effect, so it does not stand in
        // the volume during the next case.
        Destroy(unit.Node());
        Frames(1);
    }
}

TEST_F(UnitTest, UnloadingAnEmptyBackpackSellsNothingAndStillRefreshesTheLabel) {
    Unit& unit = Player("1", 0, {0.0f, 0.0f, 6.0f});
    Frames(1);
    StartRun({&unit});
    // The label of an empty backpack already reads "0/5", so a wrong text is planted to make the
    // refresh visible.
    unit.infoPanel->text->SetText("stale");
    // Called directly, without the boat's volume, to reach the case of nothing to sell.
    unit.ClearBackPack();
    EXPECT_EQ(money->totalMoney, 0);
    EXPECT_EQ(Label(unit), "0/5");
}

TEST_F(UnitTest, IdentityIsTheEngineObjectsAndAGoneUnitEqualsNothing) {
    Unit& a = Player("1", 0, {0.0f, 0.0f, 6.0f});
    Unit& b = Player("1", 0, {2.0f, 0.0f, 6.0f});
    EXPECT_EQ(a.GetHashCode(), a.InstanceId());
    EXPECT_TRUE(a.Equals(Ref<Object>(a)));
    EXPECT_FALSE(a.Equals(Ref<Object>(b)));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_NE(a.ToString().find("Woodcutter_0(Clone)"), std::string::npos);
    // Taken while b is alive, so the later comparison is with a reference whose object has gone, a
    // different case from the plain null above.
    Ref<Object> gone(b);
    Destroy(b.Node());
    Frames(1);
    EXPECT_FALSE(a.Equals(gone));
}

} // namespace
} // namespace dh
