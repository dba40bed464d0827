#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDraw.h"
#include "game/board/MergeManager.h"
#include "game/scene/looks/Palette.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

constexpr int W = 216;
constexpr int H = 384;

// The real scene drawn offscreen once the boat has arrived, checked where a broken
// renderer or a lost look would show: not a golden image, a few regions.
class GameRender : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        gl = OffscreenContext::Create(W, H);
        if (!gl)
            GTEST_SKIP()
                << "no offscreen OpenGL ES 3 here (EGL surfaceless platform); game render not checked";
        gl->Bind();
        renderer = Renderer::Create();
        ASSERT_NE(renderer, nullptr);
        // A balance with a few digits to see.
        Prefs::SetInt("Money", 1250);
        Prefs::Save();
        Launch();
        SetSceneScreenSize(*scene, {W, H});
        ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
        renderer->Render(BuildSceneDraw(*scene, renderer->Font()), W, H);
        image = gl->ReadPixels();
    }
    void TearDown() override {
        renderer.reset();
        gl.reset();
        Camera::SetScreenSize(UiSystem::DEFAULT_SCREEN_SIZE);
        GameFixture::TearDown();
    }
    // A screen point (lower-left origin) in the picture.
    Color At(Vec2 screen) const {
        return image.At(static_cast<int>(screen.x), H - 1 - static_cast<int>(screen.y));
    }
    Color AtWorld(Vec3 world) const { return At(ScreenPointOf(world)); }
    template <class F> int Count(const Rect& r, F test) const {
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                n += test(At({static_cast<float>(x), static_cast<float>(y)})) ? 1 : 0;
        return n;
    }

    std::unique_ptr<OffscreenContext> gl;
    std::unique_ptr<Renderer> renderer;
    PixelImage image;
};

TEST_F(GameRender, TheSeaFillsTheTopCorners) {
    for (float x : {3.0f, W - 4.0f}) {
        Color sea = At({x, H - 4.0f});
        EXPECT_GT(sea.b, 0.6f) << x;
        EXPECT_GT(sea.b, sea.r + 0.25f) << x;
    }
}

TEST_F(GameRender, TheHullIsRedWhereTheBoatStands) {
    const Boat& boat = *MergeManager::Instance()->CurrentBoat();
    // The side of the hull facing the camera, halfway up its red band, left of the
    // buttons at the bottom right.
    Vec3 side = boat.Node().Position() + Vec3{-1.5f, 0.6f, -2.2f};
    Color hull = AtWorld(side);
    EXPECT_GT(hull.r, 0.6f);
    EXPECT_GT(hull.r, hull.g + 0.3f);
    EXPECT_GT(hull.r, hull.b + 0.3f);
    // And the deck is wood, not hull paint or sea: between two columns of cells, at the far rail.
    Color deck = AtWorld(boat.Node().Position() + Vec3{-1.6f, 1.0f, 1.7f});
    EXPECT_GT(deck.r, deck.b + 0.2f);
    EXPECT_GT(deck.g, deck.b);
}

TEST_F(GameRender, TheMoneyCounterShowsLightDigits) {
    const SceneNode* money = scene->FindNode("MoneyText");
    ASSERT_NE(money, nullptr);
    Rect r = scene->System<UiSystem>().NodeRect(*money);
    int light = Count(r, [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; });
    EXPECT_GT(light, 25);
    // On the dark pill: the counter's middle, away from the digits, is dark.
    Color pill = At({r.max.x - 4.0f, r.Center().y});
    EXPECT_LT(pill.r + pill.g + pill.b, 1.2f);
}

TEST_F(GameRender, TheStartButtonIsGreen) {
    const SceneNode* start = scene->FindNode("StartButton");
    if (!start || !start->ActiveInHierarchy())
        GTEST_SKIP() << "this scene has no start button on screen yet";
    Rect r = scene->System<UiSystem>().NodeRect(*start);
    Color face = At({r.min.x + r.Width() * 0.1f, r.Center().y});
    EXPECT_GT(face.g, face.r + 0.2f);
    EXPECT_GT(face.g, face.b + 0.2f);
}

} // namespace
} // namespace dh
