/*
 * Checks on several screen sizes that the buttons and status widgets are within the screen, clear
 * of its edges, large enough to touch and not overlapping. Each test launches the game, sets the
 * screen size from its parameter, forces the windows and widgets active and measures their
 * rectangles through UiSystem. Nothing is pressed, and neither the boat nor the unlock rules are
 * waited for.
 */
#include "engine/math/Rect.h"
#include "engine/ui/UiSystem.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dh {
namespace {

// The parameter is the screen size in pixels, read with GetParam.
class ScreenLayout : public test::ScreenFixture, public ::testing::WithParamInterface<Vec2> {
protected:
    // Clear of notches and rounded corners at the top and of the home indicator at the
    // bottom, in pixels of the reference screen.
    static constexpr float TOP_MARGIN = 120.0f;
    // Given for a 1080 by 1920 screen and scaled before use.
    static constexpr float BOTTOM_MARGIN = 80.0f;
    static constexpr float MIN_SHARE = 0.09f; // of the screen width: about a thumb

    // The name must exist in the scene, as the node is dereferenced unchecked.
    Rect RectOf(std::string_view name) const {
        return scene->System<UiSystem>().NodeRect(*scene->FindNode(name));
    }
    void Show(std::string_view name) const { scene->FindNode(name)->SetActive(true); }
    // Strict comparisons let rectangles share an edge: spans 0 to 100 and 100 to 200 do not
    // overlap.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    void ExpectTouchFriendlyAndApart(const std::vector<std::string>& names) const {
        Vec2 screen = GetParam();
        // The tighter axis decides. For 1536 by 2048 the ratios are 1.42 and 1.07, so the top
        // margin becomes 128 pixels; for 1080 by 2400 it stays 120.
        float scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
        for (size_t i = 0; i < names.size(); ++i) {
            Rect r = RectOf(names[i]);
            SCOPED_TRACE(names[i]);
            EXPECT_GE(r.min.x, 0.0f);
            EXPECT_LE(r.max.x, screen.x);
            EXPECT_GE(r.min.y, BOTTOM_MARGIN * scale);
            EXPECT_LE(r.max.y, screen.y - TOP_MARGIN * scale);
            // Only buttons need a touchable size; plain texts such as MoneyText may be smaller.
            if (scene->FindNode(names[i])->GetComponent<Button>()) {
                EXPECT_GE(r.Width(), MIN_SHARE * screen.x);
                // Height is measured against the width too: at 1080 pixels both sides need at
                // least 97.2.
                EXPECT_GE(r.Height(), MIN_SHARE * screen.x);
            }
            // Starts after i, so each pair is compared once and no widget with itself.
            for (size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(Overlap(r, RectOf(names[j]))) << names[j];
        }
    }
};

TEST_P(ScreenLayout, TheMergeWindowsButtonsAreLargeApartAndClearOfTheScreensEdges) {
    LaunchWithoutTutorial();
    scene->System<UiSystem>().SetScreenSize(GetParam());
    Show("MergeWindow");
    std::vector<std::string> names{"BuyUnit1",  "BuyUnit2",  "BuyUnit3",       "BuyUnit4",   "StartButton",
                                   "MoneyText", "LevelText", "IslandProgress", "PauseButton"};
    // Shows everything together, the most crowded the window can be.
    for (const std::string& name : names)
        Show(name);
    // The next-boat and upgrade buttons take turns in one place.
    for (const char* boatButton : {"NextBoatButton", "UpgradeButton"}) {
        Show(boatButton);
        // A fresh copy each round keeps the two boat buttons from being compared with each other;
        // they share a place and would overlap.
        std::vector<std::string> withBoat = names;
        withBoat.emplace_back(boatButton);
        ExpectTouchFriendlyAndApart(withBoat);
    }
    EXPECT_EQ(RectOf("NextBoatButton"), RectOf("UpgradeButton"));
}

TEST_P(ScreenLayout, TheWindowsButtonsAreOnScreenAndLargeEnough) {
    LaunchWithoutTutorial();
    scene->System<UiSystem>().SetScreenSize(GetParam());
    Show("LevelCompleteWindow");
    Show("RestartWindow");
    // Separate calls, because the two buttons belong to different windows and may cover the same
    // spot.
    ExpectTouchFriendlyAndApart({"CompleteButton"});
    ExpectTouchFriendlyAndApart({"RestartButton"});
}

// Runs both tests above once per size, from a narrow 1080 by 2400 to a wide 1536 by 2048.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Values(Vec2{1080.0f, 1920.0f}, Vec2{1080.0f, 2400.0f},
                                           Vec2{720.0f, 1280.0f}, Vec2{1536.0f, 2048.0f}),
                         [](const auto& info) {
                             // Gives names such as 1080x1920. The casts are needed because
                             // to_string on a float adds a decimal point, which GoogleTest does
                             // not accept in a test name.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

} // namespace
} // namespace dh
