#pragma once

namespace dh {

enum class PointerPhase { Press, Move, Release };

// One pointer: the mouse or the first finger down. Drawable pixels from the
// lower-left corner of the window's drawable area (not window points: on a
// high-DPI screen there are more pixels than points).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    float x = 0.0f;
    float y = 0.0f;
};

enum class LifecycleEvent {
    FocusLost,
    FocusGained,
    Minimised,
    Restored,
    // Phones and browsers: the app left or came back to the screen.
    Background,
    Foreground,
};

// The few keys a desktop build reacts to.
enum class Key { Escape, F3 };

// What a front end reports; the app implements the parts it needs. Calls come from
// the front end's event pump, on the main thread, between frames.
class PlatformHandler {
public:
    virtual ~PlatformHandler() = default;
    virtual void OnPointer(const PointerEvent&) {}
    // The drawable area changed to width x height pixels.
    virtual void OnResize(int, int) {}
    virtual void OnLifecycle(LifecycleEvent) {}
    virtual void OnKey(Key) {}
    // The window was closed or the system asked the app to stop.
    virtual void OnQuit() {}
};

} // namespace dh
