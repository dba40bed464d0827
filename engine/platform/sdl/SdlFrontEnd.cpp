/*
 * Opens an SDL2 window with an OpenGL ES 3 context and feeds its events to a PlatformHandler.
 * PumpEvents drains SDL's queue, handles size changes itself and passes the rest to the
 * dispatcher, which converts positions to drawable pixels with y pointing up and runs mouse and
 * fingers through one SinglePointer. The dispatcher knows the window only through the sizes
 * RefreshSizes gives it, so those must be current before a mouse position is converted.
 */
#include "engine/platform/sdl/SdlFrontEnd.h"

#include "engine/log/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/SoftwareRasteriser.h"

#include <SDL.h>

#include <filesystem>

namespace dh {

void SdlEventDispatcher::SetSizes(int ww, int wh, int dw, int dh) {
    // Sizes below 1 become 1, since MouseX and MouseY divide by the window size.
    windowWidth = std::max(ww, 1);
    windowHeight = std::max(wh, 1);
    drawableWidth = std::max(dw, 1);
    drawableHeight = std::max(dh, 1);
}

float SdlEventDispatcher::MouseX(int x) const {
    return static_cast<float>(x) * static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
}

// SDL counts y down from the top in points, the handler gets it up from the bottom in pixels: with
// a window 960 points high and a drawable of 1920 pixels, y = 100 becomes 1920 - 100 * 2 = 1720.
float SdlEventDispatcher::MouseY(int y) const {
    float scale = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    return static_cast<float>(drawableHeight) - static_cast<float>(y) * scale;
}

void SdlEventDispatcher::Send(const std::optional<PointerEvent>& e, PlatformHandler& handler) {
    if (e)
        handler.OnPointer(*e);
}

void SdlEventDispatcher::Dispatch(const SDL_Event& event, PlatformHandler& handler) {
    // SDL copies touches into mouse events and can copy the mouse into touches; those
    // copies carry these ids and are dropped so one press arrives once.
    auto fingerX = [&](float x) { return x * static_cast<float>(drawableWidth); };
    // Finger positions come as fractions of the window, so only the drawable size matters: y =
    // 0.25 on 1920 pixels gives 0.75 * 1920 = 1440.
    auto fingerY = [&](float y) { return (1.0f - y) * static_cast<float>(drawableHeight); };
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        handler.OnQuit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // The press is ended before the handler hears of the interruption, here and for lost focus
        // and minimising, because the matching release may never reach this window.
        Send(pointer.Cancel(), handler);
        handler.OnLifecycle(LifecycleEvent::Background);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        handler.OnLifecycle(LifecycleEvent::Foreground);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Send(pointer.Cancel(), handler);
            handler.OnLifecycle(LifecycleEvent::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            handler.OnLifecycle(LifecycleEvent::FocusGained);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Send(pointer.Cancel(), handler);
            handler.OnLifecycle(LifecycleEvent::Minimised);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            handler.OnLifecycle(LifecycleEvent::Restored);
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            Send(pointer.MouseDown(MouseX(event.button.x), MouseY(event.button.y)), handler);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            Send(pointer.MouseUp(MouseX(event.button.x), MouseY(event.button.y)), handler);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Send(pointer.MouseMove(MouseX(event.motion.x), MouseY(event.motion.y)), handler);
        break;
    case SDL_FINGERDOWN:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            Send(pointer.FingerDown(event.tfinger.fingerId, fingerX(event.tfinger.x),
                                    fingerY(event.tfinger.y)),
                 handler);
        break;
    case SDL_FINGERMOTION:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            Send(pointer.FingerMove(event.tfinger.fingerId, fingerX(event.tfinger.x),
                                    fingerY(event.tfinger.y)),
                 handler);
        break;
    case SDL_FINGERUP:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            Send(pointer.FingerUp(event.tfinger.fingerId, fingerX(event.tfinger.x), fingerY(event.tfinger.y)),
                 handler);
        break;
    case SDL_KEYDOWN:
        // A held key repeats its down event; dropping the repeats gives one OnKey per press.
        // Android's back button arrives as SDLK_AC_BACK and counts as Escape.
        if (event.key.repeat)
            break;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            handler.OnKey(Key::Escape);
        else if (event.key.keysym.sym == SDLK_F3)
            handler.OnKey(Key::F3);
        break;
    default:
        break;
    }
}

namespace {

// Asked of the context just made current.
bool OnSoftwareRasteriser() {
    // A failed load, like a missing name, counts as hardware, so Open then keeps the multisampled
    // context.
    if (!LoadGlApi(nullptr))
        return false;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && IsSoftwareRasteriser(name);
}

} // namespace

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Open(const WindowConfig& config, std::string* whyNot) {
    auto refuse = [whyNot](std::string reason) -> std::unique_ptr<SdlFrontEnd> {
        if (whyNot)
            *whyNot = std::move(reason);
        else
            LogTagged("platform", reason);
        return nullptr;
    };
    // Touches and mouse stay apart; the dispatcher merges them into one pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The renderer calls libGLESv2 directly, which pairs with an EGL context.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
#if defined(__linux__)
    // Nothing a window could appear on: asking SDL would only have its display
    // libraries print their own complaints first.
    std::error_code noError;
    // /dev/dri counts as a possible display, since SDL can draw to a console through it without X
    // or Wayland. The error_code overload makes exists() answer false instead of throwing.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER") &&
        !std::filesystem::exists("/dev/dri", noError))
        return refuse("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return refuse(std::string("no display to open a window on: ") + SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing to anyone; they
    // count as no display unless asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // SDL_VIDEODRIVER=dummy with the dummy driver running passes; the same driver reached by
    // fallback, with the variable unset, is refused.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // No SdlFrontEnd exists yet whose destructor would do this.
        SDL_Quit();
        return refuse("no display to open a window on (only SDL's " + driver + " video driver)");
    }
    std::unique_ptr<SdlFrontEnd> fe(new SdlFrontEnd());
    // With 4 samples asked for, the tries are 4 and then 0; with none, the list is 0 and 0, and
    // the break at the end stops the second, identical try. The attributes come before the window
    // because SDL reads them when it creates the window and context.
    for (int samples : {std::max(config.samples, 0), 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        // Hidden and untitled until it is kept: a window given up for one without
        // multisampling should neither flash on screen nor be found by its name.
        fe->window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(config.width, 1), std::max(config.height, 1),
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                          SDL_WINDOW_HIDDEN);
        if (fe->window) {
            fe->context = SDL_GL_CreateContext(fe->window);
            // Only a live context can name its renderer, so the multisampled one is made first and
            // given up again if it turns out to run on the CPU. Its window goes too, as its pixel
            // format was chosen for multisampling.
            if (fe->context && samples > 0 && !config.multisampleInSoftware && OnSoftwareRasteriser()) {
                SDL_GL_DeleteContext(fe->context);
                fe->context = nullptr;
            }
            if (fe->context)
                break;
            SDL_DestroyWindow(fe->window);
            fe->window = nullptr;
        }
        if (samples == 0)
            break;
    }
    if (!fe->context)
        return refuse(std::string("no OpenGL ES 3 window: ") +
                      SDL_GetError()); // the destructor shuts SDL down
    SDL_SetWindowTitle(fe->window, config.title.c_str());
    SDL_ShowWindow(fe->window);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    fe->RefreshSizes();
    return fe;
}

SdlFrontEnd::~SdlFrontEnd() {
    // This also runs for an object Open gave up on, when both pointers can be null. The context
    // goes before its window, and SDL_Quit ends SDL for the whole process.
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
}

void SdlFrontEnd::RefreshSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    dispatcher.SetSizes(ww, wh, drawableWidth, drawableHeight);
}

void SdlFrontEnd::PumpEvents(PlatformHandler& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Handled here because the dispatcher has no window to ask. Sizes are refreshed before the
        // handler is told, so mouse events later in the same queue are already scaled to the new
        // size.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            RefreshSizes();
            handler.OnResize(drawableWidth, drawableHeight);
            continue;
        }
        dispatcher.Dispatch(event, handler);
    }
}

void SdlFrontEnd::Present() {
    SDL_GL_SwapWindow(window);
}

} // namespace dh
