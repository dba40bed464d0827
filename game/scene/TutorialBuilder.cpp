#include "game/scene/TutorialBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TutorialManager.h"

namespace dh {

namespace {

constexpr const char* HAND_SPRITE = "tutorial_hand";
constexpr Vec2 HAND_SIZE{170.0f, 170.0f}; // screen pixels
// The sprite points up: its fingertip is the middle of its top edge, and that is the
// point that travels from unit to unit.
constexpr Vec2 FINGERTIP{0.5f, 1.0f};

} // namespace

TutorialManager& BuildTutorial(Scene& scene) {
    SceneNode& node = scene.CreateNode("TutorialManager");
    TutorialManager& tutorial = node.AddComponent<TutorialManager>();

    SceneNode& canvas = node.CreateChild("TutorialCanvas");
    canvas.AddComponent<Canvas>().SetScaling(CanvasScaling::ConstantPixelSize);
    SceneNode& hand = canvas.CreateChild("TutorialPointer");
    hand.SetActive(false);
    RectTransform& rect = hand.AddComponent<RectTransform>();
    rect.SetAnchor({0.0f, 0.0f});
    rect.SetPivot(FINGERTIP);
    rect.SetSizeDelta(HAND_SIZE);
    Image& image = hand.AddComponent<Image>();
    image.SetSprite(HAND_SPRITE);
    image.SetRaycastTarget(false);
    tutorial.pointer = Ref<RectTransform>(rect);
    return tutorial;
}

} // namespace dh
