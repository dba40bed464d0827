/*
 * Runs the platform contract on a browser canvas through Emscripten. Open makes a WebGL2 context,
 * Listen registers the input and page callbacks, and RunFrames starts the frame loop. The browser
 * then calls the static functions of Events with the WebFrontEnd as their data pointer, so the
 * object must stay alive while they are registered. Positions are converted with the pixel ratio
 * and height that RefreshSize last stored.
 */
#include "engine/platform/web/WebFrontEnd.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace dh {

struct WebFrontEnd::Events {
    static void Send(WebFrontEnd& fe, const std::optional<PointerEvent>& e) {
        if (e && fe.handler)
            fe.handler->OnPointer(*e);
    }
    // CSS pixels from the canvas's top-left to drawable pixels from its lower-left.
    static float X(const WebFrontEnd& fe, long x) {
        return static_cast<float>(static_cast<double>(x) * fe.pixelRatio);
    }
    // With a ratio of 2 and a drawable 800 pixels high, y = 50 becomes 800 - 100 = 700.
    static float Y(const WebFrontEnd& fe, long y) {
        return static_cast<float>(fe.drawableHeight - static_cast<double>(y) * fe.pixelRatio);
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        auto& fe = *static_cast<WebFrontEnd*>(data);
        // Move events are not about a button, so only presses and releases are filtered by it.
        // EM_FALSE leaves the other buttons to the browser.
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
            return EM_FALSE;
        const float x = X(fe, e->targetX), y = Y(fe, e->targetY);
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            Send(fe, fe.pointer.MouseDown(x, y));
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            Send(fe, fe.pointer.MouseUp(x, y));
            break;
        default:
            Send(fe, fe.pointer.MouseMove(x, y));
            break;
        }
        return EM_TRUE;
    }

    // Taking the touch (preventDefault) keeps the browser from scrolling, zooming and
    // copying the touch into mouse events that would press a second time.
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
        auto& fe = *static_cast<WebFrontEnd*>(data);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that are down but had no part in this event; handling
            // them too would release them early when another finger lifts.
            if (!t.isChanged)
                continue;
            const float x = X(fe, t.targetX), y = Y(fe, t.targetY);
            switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                Send(fe, fe.pointer.FingerDown(t.identifier, x, y));
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                Send(fe, fe.pointer.FingerMove(t.identifier, x, y));
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                Send(fe, fe.pointer.FingerUp(t.identifier, x, y));
                break;
            default:
                // A cancelled touch (the system took it) must not drop a unit where the
                // finger happened to be: the press ends where it was last seen.
                if (fe.pointer.Pressed())
                    Send(fe, fe.pointer.Cancel());
                break;
            }
        }
        return EM_TRUE;
    }

    static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* data) {
        auto& fe = *static_cast<WebFrontEnd*>(data);
        const int w = fe.drawableWidth, h = fe.drawableHeight;
        fe.RefreshSize();
        // Frame comes through here every time, so an unchanged size must not reach the handler.
        if (fe.handler && (w != fe.drawableWidth || h != fe.drawableHeight))
            fe.handler->OnResize(fe.drawableWidth, fe.drawableHeight);
        return EM_FALSE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        auto& fe = *static_cast<WebFrontEnd*>(data);
        if (!fe.handler)
            return EM_FALSE;
        if (e->hidden) {
            Send(fe, fe.pointer.Cancel());
            fe.handler->OnLifecycle(LifecycleEvent::Background);
        } else {
            fe.handler->OnLifecycle(LifecycleEvent::Foreground);
        }
        return EM_FALSE;
    }

    static void Frame(void* data) {
        auto& fe = *static_cast<WebFrontEnd*>(data);
        const double now = emscripten_get_now();
        // Until a first time is stored there is nothing to measure from, so the step is 0; after
        // that, 1016 ms following 1000 ms gives 0.016. A long pause between frames is passed on
        // whole.
        const double seconds = fe.lastFrameMs > 0.0 ? (now - fe.lastFrameMs) / 1000.0 : 0.0;
        fe.lastFrameMs = now;
        // The page may have been resized without an event (a canvas laid out anew).
        Resize(0, nullptr, data);
        if (fe.frame)
            fe.frame(seconds);
    }
};

std::unique_ptr<WebFrontEnd> WebFrontEnd::Open(const std::string& canvasSelector, std::string* whyNot) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 2 is the browser's counterpart of OpenGL ES 3.0. Without an alpha channel the page
    // behind the canvas cannot show through the picture.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    std::unique_ptr<WebFrontEnd> fe(new WebFrontEnd());
    fe->canvas = canvasSelector;
    fe->context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    if (fe->context <= 0) {
        if (whyNot)
            *whyNot = "this browser offers no WebGL2 on " + canvasSelector;
        return nullptr;
    }
    emscripten_webgl_make_context_current(fe->context);
    fe->RefreshSize();
    return fe;
}

WebFrontEnd::~WebFrontEnd() {
    // The loop and the listeners hold a pointer to this object, so they go first. The second call
    // removes every listener set through Emscripten's HTML5 API, those of other code included.
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
    if (context > 0)
        emscripten_webgl_destroy_context(context);
}

void WebFrontEnd::RefreshSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(canvas.c_str(), &cssWidth, &cssHeight);
    // A ratio below 1, as on a zoomed-out page, is raised to 1. For the sizes, 360.4 CSS pixels at
    // a ratio of 1.5 give 540.6, rounded to 541.
    pixelRatio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, MAX_PIXEL_RATIO);
    drawableWidth = std::max(static_cast<int>(std::lround(cssWidth * pixelRatio)), 1);
    drawableHeight = std::max(static_cast<int>(std::lround(cssHeight * pixelRatio)), 1);
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(canvas.c_str(), &w, &h);
    // Setting a canvas's size clears it even when the size stays the same, and this runs every
    // frame.
    if (w != drawableWidth || h != drawableHeight)
        emscripten_set_canvas_element_size(canvas.c_str(), drawableWidth, drawableHeight);
}

void WebFrontEnd::Listen(PlatformHandler& h) {
    // Only the address is kept, so the handler must outlive the listeners.
    handler = &h;
    const char* target = canvas.c_str();
    emscripten_set_mousedown_callback(target, this, EM_TRUE, Events::Mouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, Events::Mouse);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, Events::Mouse);
    emscripten_set_touchstart_callback(target, this, EM_TRUE, Events::Touch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, Events::Touch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, Events::Touch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, Events::Touch);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Events::Resize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, Events::Visibility);
}

void WebFrontEnd::RunFrames(std::function<void(double)> f) {
    // Stored before the loop starts, as Frame calls it. With EM_FALSE the call below returns at
    // once and the frames come later, so whatever f captures by reference must outlive the caller.
    frame = std::move(f);
    // Paced by requestAnimationFrame; never returns into the caller's stack.
    emscripten_set_main_loop_arg(Events::Frame, this, 0, EM_FALSE);
}

void WebFrontEnd::Present() {
    // The browser shows the canvas by itself after a frame; the only work here is to tell the page
    // once, through an optional hook, that the first frame is there.
    if (presented)
        return;
    presented = true;
    EM_ASM({
        if (Module["onFirstFrame"])
            Module["onFirstFrame"]();
    });
}

} // namespace dh
