#include "game/island/Level.h"
#include "game/ui/MainUI.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <iostream>

namespace dh {
namespace {

class IslandRun : public test::GameFixture {
protected:
    static bool MergePhaseOpen() { return DumpState()["mergePhaseOpen"].get<bool>(); }
    static Level& Island() { return *Level::Instance(); }
    void PressStart() { Click(*MainUI::Instance()->startButton->GetComponent<Button>()); }
};

TEST_F(IslandRun, Probe) {
    Launch();
    for (int run = 0; run < 10; ++run) {
        ASSERT_TRUE(RunUntil([] { return MergePhaseOpen(); }, 5.0f));
        // On a first play the tutorial takes the start button away after the first run.
        if (!MainUI::Instance()->startButton->ActiveInHierarchy())
            break;
        PressStart();
        ASSERT_EQ(Island().CurrentPhase(), Level::Phase::Run);
        float t = 0;
        while (Island().CurrentPhase() == Level::Phase::Run && t < 60) {
            Seconds(0.5f);
            t += 0.5f;
        }
        std::cout << "run " << run << " took " << t << " phase " << DumpState()["phase"] << " balance " << DumpState()["balance"] << "\n";
        std::cout << DumpState()["island"]["resources"] << "\n";
        if (Island().CurrentPhase() != Level::Phase::Merge)
            break;
    }
}

} // namespace
} // namespace dh
