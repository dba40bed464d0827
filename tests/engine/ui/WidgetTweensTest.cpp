/*
 * Starts tweens on scene widgets, steps time with the runner and reads the results back from the
 * widgets. Both tests work on one label image and the scene's tween system.
 */
#include "engine/ui/WidgetTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestScene.h"

namespace dh::test {
namespace {

class WidgetTweens : public UiScene {
protected:
    Tweens& tweens = scene.System<Tweens>();
    SceneNode& label = AddImage(canvas, "Label", {100, 100}, {50, 50});
};

TEST_F(WidgetTweens, MoveAndFadeReachTheirEndValues) {
    auto& rect = *label.GetComponent<RectTransform>();
    auto& image = *label.GetComponent<Image>();
    auto& group = canvas.AddComponent<CanvasGroup>();
    AnchorPosTo(tweens, rect, {100, 400}, 0.5f);
    FadeTo(tweens, image, 0.0f, 0.5f);
    FadeTo(tweens, group, 0.25f, 0.5f);
    // At half of the 0.5 s the move from 100 to 400 must be strictly between its ends; the next
    // 0.5 s carries it past the end.
    runner.RunSeconds(0.25f);
    EXPECT_GT(rect.AnchoredPosition().y, 100.0f);
    EXPECT_LT(rect.AnchoredPosition().y, 400.0f);
    runner.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 400.0f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.25f);
}

TEST_F(WidgetTweens, ATweenDiesWithItsWidget) {
    bool completed = false;
    FadeTo(tweens, *label.GetComponent<Image>(), 0.0f, 1.0f).OnComplete([&] { completed = true; });
    runner.RunFrames(2);
    Destroy(label);
    // Outlasts the 1 s fade, so a surviving tween would have completed by now.
    runner.RunSeconds(1.5f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

} // namespace
} // namespace dh::test
