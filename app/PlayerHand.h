#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/FixedStepRunner.h"

#include <functional>
#include <string>
#include <string_view>

namespace dh {

class Button;
class Scene;

// The player's one finger on the running game, for scripted sessions and the autoplay.
// Every action goes through the engine's pointer device and the frame loop, so a tap
// clicks only what a person's tap would click and a drag moves a unit only as the
// board's drag and drop lets it. The hand also keeps the frames and game time it ran.
//
// Failed actions return a reason a person can read; an empty text means it was done.
class PlayerHand {
public:
    static constexpr int DRAG_FRAMES = 6; // frames of sliding in a drag, between press and release

    explicit PlayerHand(Scene& scene, float stepSeconds = FixedStepRunner::DEFAULT_STEP);

    // Steps `n` frames with the fixed step.
    void Frames(int n);
    // Steps until `done` holds (checked after each frame) or `maxFrames` ran; true when it held.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames);

    // A press and a release at one screen point (pixels from the lower-left corner), both
    // taken by the next frame, which is then run.
    void Tap(Vec2 at);
    // A press at `from`, `frames` moves along the straight line to `to` and a release
    // there, one frame each; `frames` below 1 is taken as 1.
    void Drag(Vec2 from, Vec2 to, int frames = DRAG_FRAMES);

    // Whether the widget of that name is on screen (its node active), clickable or not.
    bool Shows(std::string_view name) const;
    // The button on the scene node of that name, if a tap on the middle of its rectangle
    // would click it now; otherwise none, with the reason in `whyNot` when given.
    Button* PressableButton(std::string_view name, std::string* whyNot = nullptr) const;
    // Taps the middle of that button, as a player presses it.
    std::string Click(std::string_view name);
    // Drags the unit on cell `from` of the current boat onto cell `to`, pressing on the
    // unit's screen point and releasing where the board puts the unit over that cell.
    std::string DragCell(int from, int to, int frames = DRAG_FRAMES);
    // Where DragCell presses and releases, without doing it; the reason when it could not.
    std::string DragPoints(int from, int to, Vec2& press, Vec2& release) const;

    long long FramesRun() const { return framesRun; }
    double GameSeconds() const { return static_cast<double>(framesRun) * step; }
    float StepSeconds() const { return step; }
    Scene& GetScene() const { return scene; }

private:
    Scene& scene;
    float step;
    long long framesRun = 0;
};

} // namespace dh
