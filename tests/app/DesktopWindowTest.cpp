#include "engine/render/SceneDraw.h"
#include "game/flow/SaveKeys.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace dh {
namespace {

constexpr int W = 540;
constexpr int H = 960;

bool Have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The desktop app in a window on a virtual X server, played with the mouse through the
// server: a click on the start button sends the crew ashore.
class DesktopWindow : public test::GameFixture {
protected:
    // Past the first-play guidance, so the start button is there once the boat is in.
    void SetUp() override {
        GameFixture::SetUp();
        Prefs::SetInt(PREF_TUT_STEP, 5);
        Prefs::Save();
    }
    void TearDown() override {
        Camera::SetScreenSize(UiSystem::DEFAULT_SCREEN_SIZE);
        GameFixture::TearDown();
    }
};

TEST_F(DesktopWindow, AClickOnStartThroughTheXServerBeginsTheRun) {
    if (!Have("xvfb-run") || !Have("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps)";
    // Where the button is in a 540 x 960 window: the same scene, laid out headless.
    Launch(1);
    SetSceneScreenSize(*scene, {W, H});
    ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
    const SceneNode* start = scene->FindNode("StartButton");
    if (!start || !start->ActiveInHierarchy())
        GTEST_SKIP() << "this scene has no start button on screen yet";
    Vec2 at = scene->System<UiSystem>().NodeRect(*start).Center();
    scene.reset();

    std::string command = std::string("xvfb-run -a -s '-screen 0 720x1280x24' sh ") +
                          DECKHANDS_WINDOW_SCRIPT + " " + DECKHANDS_APP + " " + folder.Path().string() + " " +
                          std::to_string(static_cast<int>(at.x)) + " " +
                          std::to_string(static_cast<int>(H - at.y));
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::optional<Json> state = ParseJson(folder.Get("state.json"), "state.json");
    ASSERT_TRUE(state) << folder.Get("app.log");
    // Once the run began the board is closed, or the crew is already back with money.
    bool boardClosed = !(*state)["mergePhaseOpen"].get<bool>();
    bool earned = (*state)["balance"].is_number() && (*state)["balance"].get<int>() > 0;
    EXPECT_TRUE(boardClosed || earned) << state->dump();
}

} // namespace
} // namespace dh
