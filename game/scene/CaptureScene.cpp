#include "game/scene/CaptureScene.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/capture/BoatsForVideo.h"
#include "game/capture/BuyButtonsForVideo.h"
#include "game/capture/DeleteSavesForVideo.h"
#include "game/capture/MoneyForVideo.h"
#include "game/island/EnemyScript.h"
#include "game/scene/GameScene.h"

#include <string>

namespace dh {

namespace {

// Canvas units of the portrait reference: top left, level with the money counter and
// clear of the status bar.
constexpr Vec2 BUTTON_SIZE{220.0f, 110.0f};
constexpr Vec2 BUTTON_POSITION{24.0f, -150.0f};
constexpr Color BUTTON_COLOR = Color::Hex(0xd64541);

void BuildEncounterButton(Scene& scene, EnemyScript& encounter) {
    SceneNode& canvas = scene.CreateNode("CaptureCanvas");
    canvas.AddComponent<Canvas>();
    SceneNode& node = canvas.CreateChild("SpawnEnemyButton");
    RectTransform& rect = node.AddComponent<RectTransform>();
    rect.SetAnchor({0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta(BUTTON_SIZE);
    rect.SetAnchoredPosition(BUTTON_POSITION);
    Image& back = node.AddComponent<Image>();
    back.SetColor(BUTTON_COLOR);
    back.SetSprite("button_back");
    Ref<EnemyScript> target(encounter);
    node.AddComponent<Button>().OnClick().Add([target] {
        if (target)
            target->SpawnEnemy();
    });

    SceneNode& caption = node.CreateChild("Caption");
    RectTransform& captionRect = caption.AddComponent<RectTransform>();
    captionRect.SetAnchorMin({0.0f, 0.0f});
    captionRect.SetAnchorMax({1.0f, 1.0f});
    captionRect.SetSizeDelta({0.0f, 0.0f});
    Text& text = caption.AddComponent<Text>();
    text.SetText("Enemies");
    text.SetFontSize(44.0f);
}

} // namespace

void BuildCaptureScene(Scene& scene) {
    // Both start-up phases run component by component in creation order, and that order
    // is what makes capture mode work:
    // - the reset is the first component of all, so its first phase has rewritten the
    //   keys and files before the level manager reads "Level" and the island save in its
    //   first phase and before the board reads "boat" when it is enabled: the reset takes
    //   effect on this same load;
    // - the money grant comes after the money manager, so in the second phase the
    //   manager first loads the stored balance (0 after the reset) and the grant then
    //   adds to it; the other way round the manager's load would add the stored grant to
    //   the grant already held, counting it twice;
    // - the buy buttons are shown after the board has placed its units.
    scene.CreateNode("DeleteSavesForVideo").AddComponent<DeleteSavesForVideo>();
    // Without the tutorial: its steps would hide the buy buttons as soon as the boat is in.
    BuildGameScene(scene, false);
    scene.CreateNode("MoneyForVideo").AddComponent<MoneyForVideo>();
    scene.CreateNode("BuyButtonsForVideo").AddComponent<BuyButtonsForVideo>();
    scene.CreateNode("BoatsForVideo").AddComponent<BoatsForVideo>();
    BuildEncounterButton(scene, scene.CreateNode("EnemyScript").AddComponent<EnemyScript>());
}

void RegisterCaptureScene(Scene& scene) {
    scene.RegisterBuilder(std::string(GAME_SCENE), BuildCaptureScene);
}

} // namespace dh
