#pragma once

#include "engine/platform/PlatformEvents.h"
#include "engine/platform/SinglePointer.h"

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace dh {

struct WindowConfig {
    std::string title = "Deckhands";
    int width = 540;  // window points, > 0
    int height = 960; // window points, > 0
    bool vsync = true;
    int samples = 4; // multisample anti-aliasing; 0 for none, dropped if the driver refuses
    bool multisampleInSoftware = false; // on a CPU rasteriser it costs a quarter of the frame
};

// Turns SDL's events into the platform contract. Kept apart from the window so that it
// can be fed made-up events.
class SdlEventDispatcher {
public:
    // Window size in points and drawable size in pixels: mouse positions come in points.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void Dispatch(const SDL_Event& event, PlatformHandler& handler);

private:
    void Send(const std::optional<PointerEvent>& e, PlatformHandler& handler);
    float MouseX(int x) const;
    float MouseY(int y) const;

    SinglePointer pointer;
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
};

// The desktop front end: one resizable, high-DPI aware SDL2 window with an OpenGL ES 3
// context, made current on the calling thread.
class SdlFrontEnd {
public:
    // None when there is no display or no GLES 3 context: the reason goes to `whyNot`
    // when given (the caller words its own line), else to the log.
    static std::unique_ptr<SdlFrontEnd> Open(const WindowConfig& config, std::string* whyNot = nullptr);
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    // Hands every pending event to `handler`.
    void PumpEvents(PlatformHandler& handler);
    // Shows the frame drawn since the last call; waits for vsync when it is on.
    void Present();
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }

private:
    SdlFrontEnd() = default;
    void RefreshSizes();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    SdlEventDispatcher dispatcher;
    int drawableWidth = 0;
    int drawableHeight = 0;
};

} // namespace dh
