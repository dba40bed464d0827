#pragma once

#include "engine/platform/PlatformEvents.h"
#include "engine/platform/SinglePointer.h"

#include <functional>
#include <memory>
#include <string>

namespace dh {

// The browser front end: a WebGL2 context on the page's canvas, drawn at its CSS size
// times the device pixel ratio (at most MAX_PIXEL_RATIO), resized with the page and the
// phone's rotation; mouse and touch folded into one pointer with the page kept from
// scrolling or zooming; the page hidden and shown as the app going to the background
// and coming back.
class WebFrontEnd {
public:
    // More pixels than this per CSS pixel cost fill rate without a visible gain.
    static constexpr double MAX_PIXEL_RATIO = 2.0;

    // None when the page has no such canvas or no WebGL2: the reason goes to `whyNot`.
    static std::unique_ptr<WebFrontEnd> Open(const std::string& canvasSelector, std::string* whyNot);
    ~WebFrontEnd();
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    // From now on the page's events go to `handler`, which must outlive the front end.
    void Listen(PlatformHandler& handler);
    // Calls `frame` with the seconds since the last call once per display frame, for
    // ever; returns at once, the browser calls back from its own loop.
    void RunFrames(std::function<void(double)> frame);
    // The frame drawn since the last call is done; the browser shows it when the frame
    // callback returns. The first one tells the page to take its loading indicator away.
    void Present();

    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    // Drawable pixels per CSS pixel.
    double PixelRatio() const { return pixelRatio; }

    // Front end internals, called from the page's event callbacks.
    struct Events;

private:
    WebFrontEnd() = default;
    void RefreshSize();

    std::string canvas;
    int context = 0;
    PlatformHandler* handler = nullptr;
    SinglePointer pointer;
    std::function<void(double)> frame;
    double lastFrameMs = 0.0;
    int drawableWidth = 1;
    int drawableHeight = 1;
    double pixelRatio = 1.0;
    bool presented = false;
};

} // namespace dh
