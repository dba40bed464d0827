#include "game/scene/PauseBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/scene/WidgetParts.h"
#include "game/ui/PausePanel.h"

#include <string>

namespace dh {

namespace {

// Over 48 dp on the reference phone (2.625 pixels a dp) and a thumb's width on a tablet,
// in the corner the top row leaves free; it stands a little higher than the row, within
// the top margin, to clear the island's progress bar under the row.
constexpr float PAUSE_BUTTON_SIDE = 140.0f;
constexpr Vec2 PAUSE_BUTTON_PLACE{-40.0f, -136.0f};
constexpr int PAUSE_CANVAS_ORDER = 10; // over the screen, the tutorial and the sale labels
constexpr Vec2 PANEL_SIZE{880.0f, 1360.0f};
constexpr Vec2 BUTTON_SIZE{640.0f, 160.0f};
constexpr float BUTTON_GAP = 40.0f;
constexpr Color PAUSE_BUTTON_COLOR = Color(0.0f, 0.0f, 0.0f, 0.45f);
constexpr Color SWITCH_COLOR = Color::Hex(0x4a78b8);

Button& AddPanelButton(SceneNode& panel, const std::string& name, int row, Color color,
                       const std::string& caption) {
    SceneNode& node = panel.CreateChild(name);
    float y = -300.0f - static_cast<float>(row) * (BUTTON_SIZE.y + BUTTON_GAP);
    Place(node, {0.5f, 1.0f}, {0.5f, 1.0f}, BUTTON_SIZE, {0.0f, y});
    return AddCaptionButton(node, color, caption, 60.0f);
}

Ref<Text> CaptionOf(Button& button) {
    SceneNode* caption = button.Node().FindChild("Caption");
    return Ref<Text>(caption ? caption->GetComponent<Text>() : nullptr);
}

} // namespace

Ref<SceneNode> BuildPausePanel(Scene& scene) {
    SceneNode& canvas = scene.CreateNode("PauseCanvas");
    canvas.AddComponent<Canvas>().SetSortOrder(PAUSE_CANVAS_ORDER);
    PausePanel& pause = canvas.AddComponent<PausePanel>();
    Ref<PausePanel> self(pause);
    auto call = [self](void (PausePanel::*action)()) {
        return [self, action] {
            if (self)
                (self.Get()->*action)();
        };
    };

    SceneNode& button = canvas.CreateChild("PauseButton");
    Place(button, {1.0f, 1.0f}, {1.0f, 1.0f}, {PAUSE_BUTTON_SIDE, PAUSE_BUTTON_SIDE}, PAUSE_BUTTON_PLACE);
    AddCaptionButton(button, PAUSE_BUTTON_COLOR, "II", 72.0f).OnClick().Add(call(&PausePanel::Open));

    SceneNode& window = canvas.CreateChild("PausePanel");
    window.SetActive(false);
    Fill(window);
    // Catches every press, so that nothing under the window reacts while it is up.
    AddImage(window, WINDOW_DIM);
    SceneNode& panel = window.CreateChild("Panel");
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, PANEL_SIZE);
    AddImage(panel, WINDOW_PANEL_COLOR, "window_back");
    SceneNode& title = panel.CreateChild("Title");
    Place(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {PANEL_SIZE.x - 60.0f, 200.0f}, {0.0f, -60.0f});
    AddText(title, "Paused", 84.0f);

    AddPanelButton(panel, "ResumeButton", 0, WINDOW_BUTTON_COLOR, "Resume")
        .OnClick()
        .Add(call(&PausePanel::Resume));
    Button& sound = AddPanelButton(panel, "SoundButton", 1, SWITCH_COLOR, pause.soundOn);
    sound.OnClick().Add(call(&PausePanel::ToggleSound));
    Button& music = AddPanelButton(panel, "MusicButton", 2, SWITCH_COLOR, pause.musicOn);
    music.OnClick().Add(call(&PausePanel::ToggleMusic));
    Button& vibration = AddPanelButton(panel, "VibrationButton", 3, SWITCH_COLOR, pause.vibrationOn);
    vibration.OnClick().Add(call(&PausePanel::ToggleVibration));
    AddPanelButton(panel, "RestartLevelButton", 4, SWITCH_COLOR, "Restart level")
        .OnClick()
        .Add(call(&PausePanel::RestartLevel));

    pause.window = Ref<SceneNode>(window);
    pause.soundCaption = CaptionOf(sound);
    pause.musicCaption = CaptionOf(music);
    pause.vibrationCaption = CaptionOf(vibration);
    return Ref<SceneNode>(button);
}

} // namespace dh
