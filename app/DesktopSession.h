#pragma once

#include "engine/platform/PlatformEvents.h"
#include "engine/render/DrawList.h"
#include "engine/render/Viewport.h"

namespace dh {

class GlyphAtlas;
class Scene;

// The desktop window's events applied to the running game, apart from SDL so that
// tests can play it: the portrait picture filling the drawable area (with bars beyond
// the aspects the layout adapts to), the pointer handed to the scene's pointer device
// in the picture's own pixels, the preferences flushed whenever the app may be about
// to disappear, game time and the sound held while the window is minimised, in the
// background or out of focus and until a tap after it comes back, Escape to quit, F3
// for the frame time.
class DesktopSession : public PlatformHandler {
public:
    // Width over height of the picture: it fills every portrait screen from 9:16 to
    // 9:21, the layout adapting, and has bars beyond.
    static constexpr float WIDEST_ASPECT = 9.0f / 16.0f;
    static constexpr float TALLEST_ASPECT = 9.0f / 21.0f;
    static constexpr float MAX_STEP_SECONDS = 0.1f; // a longer stall is played as this much
    static constexpr const char* RESUME_TEXT = "Tap to resume";

    // Sets the scene's screen size to the picture's: do it before the scene loads.
    DesktopSession(Scene& scene, int drawableWidth, int drawableHeight);

    void OnPointer(const PointerEvent& e) override;
    void OnResize(int drawableWidth, int drawableHeight) override;
    void OnLifecycle(LifecycleEvent e) override;
    void OnKey(Key key) override;
    void OnQuit() override;

    bool Running() const { return running; }
    // Minimised or in the background: nothing to draw, no game time.
    bool Hidden() const { return hidden; }
    // Back on screen and waiting for the tap that resumes play.
    bool AwaitingResume() const { return awaitingResume; }
    bool ShowsFrameTime() const { return showFrameTime; }
    // The part of the drawable area the game draws into.
    const Viewport& PictureViewport() const { return viewport; }

    // One frame of `realSeconds` of wall time: the scene steps (at most
    // MAX_STEP_SECONDS) unless play is held. The time counts into the frame-time overlay.
    void Advance(float realSeconds);
    // The scene's frame with the session's own overlays on top, built into the session's
    // own list (kept, so that a frame allocates nothing): valid until the next call.
    const DrawList& Frame(const GlyphAtlas* font);

private:
    void Flush();
    void HoldSound();

    Scene& scene;
    Viewport viewport;
    bool running = true;
    bool hidden = false;
    bool unfocused = false; // another window has the focus: play waits for it to come back
    bool awaitingResume = false;
    bool showFrameTime = false;
    bool pressInPicture = false; // the pointer went down inside the picture and is held
    bool swallowing = false;     // the held press is the resume tap: the game never sees it
    float frameMs = 0.0f;        // smoothed wall time per frame, milliseconds
    DrawList frame;
    char frameTimeText[48] = {}; // the frame's list views it
};

} // namespace dh
