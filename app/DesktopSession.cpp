/*
 * Keeps what the window's events changed and applies it when the next frame is stepped and drawn.
 * The flags hidden, unfocused and awaitingResume together hold play: OnLifecycle sets them, a
 * press in the picture clears the last, and both Advance and HoldSound read them, so that game
 * time and sound stop together. Code that changes one of the three must call HoldSound afterwards.
 * A loop calls Advance before Frame, because Advance updates the frame time that Frame prints.
 */
#include "app/DesktopSession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace dh {

namespace {

// Share of each new frame in the shown frame time: steady enough to read.
constexpr float FRAME_TIME_SMOOTHING = 0.1f;

} // namespace

DesktopSession::DesktopSession(Scene& s, int drawableWidth, int drawableHeight) : scene(s) {
    OnResize(drawableWidth, drawableHeight);
}

void DesktopSession::OnResize(int drawableWidth, int drawableHeight) {
    // A drawable side may be reported as 0; at least 1 keeps the aspect free of a division by
    // zero.
    viewport = Viewport::Fill(std::max(drawableWidth, 1), std::max(drawableHeight, 1), TALLEST_ASPECT,
                              WIDEST_ASPECT);
    SetSceneScreenSize(scene, {static_cast<float>(std::max(viewport.width, 1)),
                               static_cast<float>(std::max(viewport.height, 1))});
}

void DesktopSession::OnPointer(const PointerEvent& e) {
    Vec2 at = viewport.ToLocal({e.x, e.y});
    Pointer& pointer = scene.System<InputSystem>().GetPointer();
    switch (e.phase) {
    case PointerPhase::Press:
        // A press in the bars beside the picture belongs to nothing.
        if (!viewport.Contains({e.x, e.y}))
            return;
        // Set before the resume check, so that the resume tap also counts as held until its
        // release.
        pressInPicture = true;
        if (awaitingResume) {
            awaitingResume = false;
            HoldSound();
            swallowing = true;
            return;
        }
        pointer.Press(at);
        break;
    case PointerPhase::Move:
        if (!swallowing)
            pointer.Move(at);
        break;
    case PointerPhase::Release:
        // A press that began in the picture is released even when the pointer has since left it,
        // so the game never keeps a stuck press. After a press in the bars the release only moves
        // the pointer.
        if (pressInPicture && !swallowing)
            pointer.Release(at);
        else if (!swallowing)
            pointer.Move(at);
        pressInPicture = false;
        swallowing = false;
        break;
    }
}

void DesktopSession::OnLifecycle(LifecycleEvent e) {
    switch (e) {
    case LifecycleEvent::FocusLost:
        Flush();
        unfocused = true;
        break;
    case LifecycleEvent::Minimised:
    case LifecycleEvent::Background:
        Flush();
        hidden = true;
        break;
    case LifecycleEvent::Restored:
    case LifecycleEvent::Foreground:
        // A window also reports "restored" after being maximised: only a return from
        // hiding holds play.
        if (hidden)
            awaitingResume = true;
        hidden = false;
        break;
    case LifecycleEvent::FocusGained:
        // Losing the focus and being hidden are tracked apart: a window that was both needs both
        // to end, and then the tap, before play goes on.
        if (unfocused)
            awaitingResume = true;
        unfocused = false;
        break;
    }
    HoldSound();
}

void DesktopSession::HoldSound() {
    scene.System<AudioSystem>().SetHeld(hidden || unfocused || awaitingResume);
}

void DesktopSession::OnKey(Key key) {
    if (key == Key::Escape)
        OnQuit();
    else if (key == Key::F3)
        showFrameTime = !showFrameTime;
}

void DesktopSession::OnQuit() {
    // Only the first quit saves; a repeated one changes nothing.
    if (running)
        Flush();
    running = false;
}

void DesktopSession::Flush() {
    Prefs::Save();
    // A hidden or closing app may be killed without another word.
    WriteBatch::Drain();
}

void DesktopSession::Advance(float realSeconds) {
    float ms = std::max(realSeconds, 0.0f) * 1000.0f;
    // 0 means no reading yet, so the first frame is taken as it is. After that each frame moves
    // the value a tenth of the way: 16 ms followed by a 26 ms frame shows 17 ms.
    frameMs = frameMs == 0.0f ? ms : frameMs + (ms - frameMs) * FRAME_TIME_SMOOTHING;
    if (hidden || unfocused || awaitingResume || !running)
        return;
    scene.Step(std::clamp(realSeconds, 0.0f, MAX_STEP_SECONDS));
}

const DrawList& DesktopSession::Frame(const GlyphAtlas* font) {
    DrawList& list = frame;
    BuildSceneDraw(scene, list, font);
    float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    if (awaitingResume) {
        list.overlay.push_back(ScreenRect{0, 0, w, h, 0, Color::Hex(0x0b1a2e, 0.6f), 0, Color::Black()});
        list.overlay.push_back(ScreenText{RESUME_TEXT, w * 0.5f, h * 0.5f, w * 0.09f, TextAlign::Center,
                                          Color::White(), w * 0.008f, Color::Hex(0x0b1a2e)});
    }
    if (showFrameTime) {
        int length = std::snprintf(frameTimeText, sizeof frameTimeText, "%.1f ms  %.0f fps",
                                   static_cast<double>(frameMs),
                                   frameMs > 0.0f ? 1000.0 / static_cast<double>(frameMs) : 0.0);
        // snprintf returns the length the full text would need, or a negative number on failure.
        // The clamp to 0 to 47 keeps the view inside the 48-byte buffer without its final zero.
        std::string_view text(frameTimeText, static_cast<size_t>(std::clamp(
                                                 length, 0, static_cast<int>(sizeof frameTimeText) - 1)));
        float size = std::max(w * 0.04f, 12.0f);
        list.overlay.push_back(ScreenText{text, size * 0.5f, h * 0.78f, size, TextAlign::Left, Color::White(),
                                          size * 0.1f, Color::Black()});
    }
    return list;
}

} // namespace dh
