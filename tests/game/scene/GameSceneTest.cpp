/*
 * Checks the launched scene in three ways: how the camera frames each boat listed in boats.json,
 * what already exists before a frame has run and again after a restart, and when a click reaches a
 * button. Each test drives the scene through the fixture's launch, frame and click helpers, and
 * the camera test launches anew for every boat.
 */
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/MergeData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

using GameScene = test::GameFixture;

TEST_F(GameScene, PortraitCameraShowsEveryDeckAndTheIslandBeyond) {
    std::optional<Json> boats = ParseJson(LoadTextResource("boats.json").value_or(""), "boats.json");
    ASSERT_TRUE(boats);
    // Every deck, where the boat stops at the end of its slide, is whole on screen, and
    // the island lies beyond it, higher up the screen and still on it: the camera frames
    // the boat the player owns.
    for (const Json& boat : (*boats)["boats"]) {
        SCOPED_TRACE("boat " + boat["level"].dump());
        // The boat level has to be stored before the relaunch, since the new scene is what gets
        // measured.
        Prefs::SetInt(PREF_BOAT, boat["level"].get<int>());
        Relaunch();
        ASSERT_NE(Camera::Main(), nullptr);
        Vec2 screen = Camera::ScreenSize();
        ASSERT_LT(screen.x, screen.y);
        // This point, 20 units along z from the origin, stands for the island. Its screen height
        // then serves as the upper limit for every deck corner below.
        Vec3 island = Camera::Main()->WorldToScreenPoint({0.0f, 0.0f, 20.0f});
        EXPECT_LT(island.y, screen.y);
        // The deck is centred on the origin, with its length along x and its width along z. A
        // deckSize of [6, 4] would give corners at x = -3 and 3, z = -2 and 2.
        float halfLength = boat["deckSize"][0].get<float>() / 2.0f;
        float halfWidth = boat["deckSize"][1].get<float>() / 2.0f;
        for (Vec3 corner : {Vec3{-halfLength, 0, -halfWidth}, Vec3{halfLength, 0, -halfWidth},
                            Vec3{-halfLength, 0, halfWidth}, Vec3{halfLength, 0, halfWidth}}) {
            Vec3 p = Camera::Main()->WorldToScreenPoint(corner);
            EXPECT_GT(p.z, 0.0f);
            EXPECT_GT(p.x, 0.0f);
            EXPECT_LT(p.x, screen.x);
            EXPECT_GT(p.y, 0.0f);
            EXPECT_LT(p.y, island.y);
        }
    }
}

TEST_F(GameScene, DataAssetsAndTheIslandAreUpBeforeTheFirstFrame) {
    // No frame is run between the launch and the checks that follow, so they see only what the
    // launch itself set up.
    Launch();
    ASSERT_NE(MergeData::instance, nullptr);
    EXPECT_TRUE(MergeData::instance->GetMaxLevelMiners("1"));
    ASSERT_NE(LevelManager::Instance(), nullptr);
    ASSERT_NE(Level::Instance(), nullptr);
    EXPECT_EQ(Level::Instance()->Node().Name(), "Level0(Clone)");
    // A reload rebuilds it all and registers the new catalogue.
    LevelManager::Instance()->Restart();
    Frames(1);
    // One load comes from the launch and the second from the restart.
    EXPECT_EQ(scene->LoadCount(), 2);
    EXPECT_NE(MergeData::instance, nullptr);
    EXPECT_EQ(Level::Instance()->Node().Name(), "Level0(Clone)");
}

TEST_F(GameScene, TheFingerClicksAButtonOnTheGameScreenOnlyWhileItIsClickable) {
    Launch();
    SceneNode* canvas = scene->FindNode("Canvas");
    ASSERT_NE(canvas, nullptr);
    SceneNode& node = canvas->CreateChild("TestButton");
    RectTransform& rect = node.AddComponent<RectTransform>();
    rect.SetAnchor({0.25f, 0.5f});
    rect.SetSizeDelta({200.0f, 100.0f});
    node.AddComponent<Image>();
    Button& button = node.AddComponent<Button>();
    int clicks = 0;
    button.OnClick().Add([&] { ++clicks; });
    Click(button);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Click(button);
    node.SetActive(false);
    Click(button);
    // One check covers both later clicks: the count stays at 1 only if neither the
    // non-interactable button nor the inactive node let a click through.
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace dh
