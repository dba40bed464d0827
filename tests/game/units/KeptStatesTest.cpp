#include "engine/nav/NavAgent.h"
#include "game/core/ConstParams.h"
#include "game/units/WariorStateMachine.h"

#include "UnitInternals.h"
#include "UnitRunFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace dh {
namespace {

// A machine reuses its state objects; a state that starts over must act as a fresh one.
// The same seeded fight and harvest is played twice: once as the game plays it, once with
// every unit given a new machine each frame, so that each switch gets a fresh object. The
// two must match frame by frame.
class KeptStatesTest : public test::UnitRunFixture {
protected:
    struct Play {
        std::vector<std::string> frames; // every unit's state, place, health and load
        int restarts = 0;                // switches back into an object the unit had before (kept only)
    };

    // With `gap`, a row of fallen bodies across the island at z = 12 leaves one narrow way
    // through, where the crowd's walks are held and answered.
    Play Fight(bool freshStates, bool gap) {
        TearDown();
        SetUp();
        if (gap)
            for (float x = -12.0f; x <= 12.0f; x += 0.9f)
                if (std::abs(x) > 1.0f) {
                    SceneNode& node = scene->CreateNode("Fallen");
                    node.SetPosition({x, 0.0f, 12.0f});
                    NavAgent& agent = node.AddComponent<NavAgent>();
                    agent.radius = 0.5f;
                    agent.SetStopped(true);
                }
        Tree({-4.0f, 0.0f, 14.0f}, 6);
        Tree({4.0f, 0.0f, 16.0f}, 6);
        // A crowd of soldiers on both sides, so that chases are held and blows miss.
        std::vector<Unit*> players;
        for (int i = 0; i < 6; ++i)
            players.push_back(
                &Player(i < 2 ? std::to_string(i + 1) : (i % 2 ? "3" : "4"), 0, Cell(i) + Vec3::Up()));
        std::vector<Unit*> enemies;
        for (int i = 0; i < 6; ++i)
            enemies.push_back(
                &Enemy({-5.0f + 2.0f * static_cast<float>(i), 0.0f, 17.0f + static_cast<float>(i % 3) * 2.0f},
                       2, 10 + 4 * i, 1.5f + 0.3f * static_cast<float>(i)));
        Frames(1);
        StartRun(players, enemies);
        std::vector<Ref<Unit>> all(players.begin(), players.end());
        all.insert(all.end(), enemies.begin(), enemies.end());

        Play play;
        std::map<std::pair<const Unit*, const IUnitState*>, int> seen;
        std::vector<const IUnitState*> last(all.size());
        for (int frame = 0; frame < 1500; ++frame) {
            std::string line;
            for (size_t i = 0; i < all.size(); ++i) {
                if (!all[i]) {
                    line += "removed | ";
                    continue;
                }
                const Unit& u = *all[i];
                const IUnitState* state = u.CurrentState();
                if (state != last[i] && seen[{&u, state}]++ > 0)
                    ++play.restarts;
                last[i] = state;
                const Vec3 p = u.Node().Position();
                const Quat q = u.Node().Rotation();
                char buffer[300];
                std::snprintf(buffer, sizeof buffer, "%s %a %a %a %a %a %a %a h%a l%d%s%s | ",
                              state ? typeid(*state).name() : "-", p.x, p.y, p.z, q.x, q.y, q.z, q.w,
                              u.Health(), u.backpack ? u.backpack->GetCountitems() : -1,
                              u.isDead ? " dead" : "", u.done ? " done" : "");
                line += buffer;
            }
            play.frames.push_back(line + std::to_string(money->totalMoney));
            if (freshStates)
                for (const Ref<Unit>& u : all)
                    if (u)
                        GiveNewMachine(*u);
            Frames(1);
        }
        return play;
    }

    static void GiveNewMachine(Unit& unit) {
        const UnitStateMashine* old = UnitInternals::Machine(unit);
        if (!old)
            return;
        std::unique_ptr<UnitStateMashine> machine;
        if (unit.SideID() >= ConstParams::SOLDER_SIDE)
            machine = std::make_unique<WariorStateMachine>(&unit);
        else
            machine = std::make_unique<UnitStateMashine>(&unit);
        machine->currentState = old->currentState;
        UnitInternals::SetMachine(unit, std::move(machine));
    }
};

TEST_F(KeptStatesTest, AFightPlaysTheSameWithKeptStatesAsWithAFreshStateAtEverySwitch) {
    for (bool gap : {false, true}) {
        SCOPED_TRACE(gap ? "through a gap" : "in the open");
        const Play fresh = Fight(true, gap);
        const Play kept = Fight(false, gap);
        EXPECT_GT(kept.restarts, 10) << "the fight must switch back into kept states";
        ASSERT_EQ(kept.frames.size(), fresh.frames.size());
        for (size_t i = 0; i < kept.frames.size(); ++i)
            ASSERT_EQ(kept.frames[i], fresh.frames[i]) << "frame " << i;
    }
}

} // namespace
} // namespace dh
