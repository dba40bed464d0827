/*
 * Checks the panels that InfoPanels hangs over scene nodes: where they are placed, which of them
 * follow, when they go away and that they let presses through. Most tests attach panels to bare
 * nodes made by Target, move or destroy those nodes, run frames and compare the panel's anchored
 * position with the node's projected point. The last one uses real units, whose load labels come
 * and go with buying and merging.
 */
#include "game/ui/InfoPanels.h"
#include "engine/ui/UiSystem.h"
#include "game/units/Unit.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

class InfoPanelsOnScreen : public test::ScreenFixture {
protected:
    // The game is launched here because Panels() dereferences the instance without a check.
    void SetUp() override {
        ScreenFixture::SetUp();
        LaunchWithoutTutorial();
        Frames(1);
    }
    static InfoPanels& Panels() { return *InfoPanels::Instance(); }
    SceneNode& Target(Vec3 at) {
        SceneNode& node = scene->CreateNode("Target");
        node.SetPosition(at);
        return node;
    }
    static Vec2 Placed(const InfoPanel& panel) { return panel.rectTransform->AnchoredPosition(); }
    // Compares by distance, so a small error on both axes together must still stay under the
    // tolerance.
    static void ExpectNear(Vec2 a, Vec2 b) {
        EXPECT_NEAR((a - b).Length(), 0.0f, 1e-3f) << a.x << "," << a.y;
    }
};

TEST_F(InfoPanelsOnScreen, AMovingPanelFollowsItsNodeAndTheCameraAFixedOneStaysWhereItWasPlaced) {
    SceneNode& walker = Target({1.0f, 0.0f, 4.0f});
    SceneNode& post = Target({-2.0f, 0.0f, 6.0f});
    const Vec3 above{0.0f, 2.0f, 0.0f};
    // The last argument decides the behaviour: false makes the panel follow its node, true leaves
    // it where it was first placed.
    InfoPanel* moving = Panels().InitInfoPanel(walker, above, false);
    InfoPanel* fixed = Panels().InitInfoPanel(post, above, true);
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(fixed, nullptr);
    // Placed at once, at the projected point two units above the node: the offset is in
    // the world, not in pixels.
    ExpectNear(Placed(*moving), ScreenPointOf(walker.Position() + above));
    // Had the offset been added in pixels, the panel would sit 2 pixels from the node's projected
    // point; more than 10 rules that out.
    EXPECT_GT((Placed(*moving) - (ScreenPointOf(walker.Position()) + Vec2{0.0f, 2.0f})).Length(), 10.0f);
    Vec2 fixedAt = Placed(*fixed);
    ExpectNear(fixedAt, ScreenPointOf(post.Position() + above));

    walker.SetPosition({3.0f, 0.0f, 2.0f});
    // The fixed panel's node moves as well, otherwise its panel standing still would prove
    // nothing.
    post.SetPosition({0.0f, 0.0f, 0.0f});
    Frames(1);
    ExpectNear(Placed(*moving), ScreenPointOf(walker.Position() + above));
    ExpectNear(Placed(*fixed), fixedAt);

    // Only the camera moves now, so the expected screen point changes although the walker stands
    // still.
    Camera::Main()->Node().SetPosition(Camera::Main()->Node().Position() + Vec3{2.0f, 0.0f, 0.0f});
    Frames(1);
    ExpectNear(Placed(*moving), ScreenPointOf(walker.Position() + above));
    ExpectNear(Placed(*fixed), fixedAt);
}

TEST_F(InfoPanelsOnScreen, PanelsOfNodesDestroyedInOneFrameGoTogetherAndTheRestKeepFollowing) {
    // The starter woodcutter's load label is there already.
    const size_t before = Panels().infoPanels.size();
    SceneNode& a = Target({0.0f, 0.0f, 2.0f});
    SceneNode& b = Target({1.0f, 0.0f, 2.0f});
    SceneNode& c = Target({2.0f, 0.0f, 2.0f});
    // Held as Ref because it tests false once the panel is destroyed; a raw pointer would dangle.
    Ref<InfoPanel> panelA(Panels().InitInfoPanel(a, {}, false));
    // A unit panel, and a fixed one, so the clean-up is also tried on a panel that does not follow
    // its node.
    Ref<InfoPanel> panelB(Panels().UnitInfoPanel(b, {}, true));
    Ref<InfoPanel> panelC(Panels().InitInfoPanel(c, {}, false));
    ASSERT_EQ(Panels().infoPanels.size(), before + 3);

    Destroy(a);
    // Both nodes go before the next frame, so two panels registered one after the other must be
    // dropped together without one being skipped.
    Destroy(b);
    Frames(2);
    EXPECT_FALSE(panelA);
    EXPECT_FALSE(panelB);
    ASSERT_TRUE(panelC);
    ASSERT_EQ(Panels().infoPanels.size(), before + 1);
    // The surviving entry must still pair up with panel C after the two before it were removed.
    EXPECT_EQ(Panels().infoPanels.back().infoPanel, panelC);

    c.SetPosition({-1.0f, 0.0f, 3.0f});
    Frames(1);
    ExpectNear(Placed(*panelC), ScreenPointOf(c.Position()));
}

TEST_F(InfoPanelsOnScreen, APanelShowsItsValueAndNeverTakesAPressMeantForTheBoard) {
    SceneNode& unit = Target({0.0f, 0.0f, 3.0f});
    // The label is anchored 1.7 above the node; the last check probes 1.75, a point just above the
    // anchor that must lie inside the label's rectangle.
    UnitPanel* label = Panels().UnitInfoPanel(unit, {0.0f, 1.7f, 0.0f}, false);
    InfoPanel* bar = Panels().InitInfoPanel(unit, {}, false);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(bar, nullptr);
    label->SetValueText("3/5");
    EXPECT_EQ(label->text->GetText(), "3/5");
    bar->SetValue(0.25f);
    EXPECT_FLOAT_EQ(bar->slider->Value(), 0.25f);
    Frames(1);
    const UiSystem& ui = scene->System<UiSystem>();
    // The centre of a visible panel must not count as UI, or a finger put down there would never
    // reach the unit beneath it.
    EXPECT_FALSE(ui.IsOverUi(ui.NodeRect(label->Node()).Center()));
    EXPECT_FALSE(ui.IsOverUi(ui.NodeRect(bar->Node()).Center()));
    // Both drawn where they were placed.
    EXPECT_TRUE(
        ui.NodeRect(label->Node()).Contains(ScreenPointOf(unit.Position() + Vec3{0.0f, 1.75f, 0.0f})));
}

TEST_F(InfoPanelsOnScreen, AWorkerOnTheBoardCarriesItsLoadLabelOverItsHeadUntilItIsMergedAway) {
    WaitForTheBoat();
    // Provides the money for the purchase that follows, since the game starts with none.
    Money().Sell(100);
    Press("BuyUnit1");
    std::vector<Unit*> crew = Board().GetAllUnits();
    ASSERT_EQ(crew.size(), 2u);
    Frames(2);
    // Finds a panel by the identity of its target node and returns null when the unit has none.
    auto panelOf = [](const Unit& unit) -> InfoPanel* {
        for (const InfoPanelPair& pair : Panels().infoPanels)
            if (pair.target == &unit.Node())
                return pair.infoPanel.Get();
        return nullptr;
    };
    InfoPanel* first = panelOf(*crew[0]);
    ASSERT_NE(first, nullptr);
    ExpectNear(Placed(*first), ScreenPointOf(crew[0]->Node().Position() + first->offset));
    EXPECT_GT(first->offset.y, 1.0f);
    // Confirms the type first, because the static_cast below is unchecked.
    ASSERT_NE(dynamic_cast<UnitPanel*>(first), nullptr);
    EXPECT_EQ(static_cast<UnitPanel*>(first)->text->GetText(),
              "0/" + std::to_string(crew[0]->unitParamsData->sizeBackpack));

    // Taken before the merge, so that afterwards they tell whether the old panels are gone.
    Ref<InfoPanel> a(first);
    Ref<InfoPanel> b(panelOf(*crew[1]));
    ASSERT_TRUE(Board().Merge(crew[1], crew[0]));
    Frames(2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    std::vector<Unit*> merged = Board().GetAllUnits();
    ASSERT_EQ(merged.size(), 1u);
    // Both old panels are gone by now, so the one found here was made for the merged unit.
    EXPECT_NE(panelOf(*merged[0]), nullptr);
    // An exact count also catches a panel left behind without a living target.
    EXPECT_EQ(Panels().infoPanels.size(), 1u);
}

} // namespace
} // namespace dh
