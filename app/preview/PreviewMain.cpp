// The renderer's sample scene in the desktop window: a way to look at the renderer
// and try the pointer by hand. `--frames N` quits after N frames (the smoke test runs
// it under a virtual X server). F3 shows the frame time; Escape quits.

#include "engine/log/Log.h"
#include "engine/platform/sdl/SdlFrontEnd.h"
#include "engine/render/Renderer.h"
#include "engine/render/SampleScene.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float PORTRAIT = 9.0f / 16.0f;

struct Preview : dh::PlatformHandler {
    bool running = true;
    bool showFrameTime = false;
    bool pressed = false;
    // Starts outside the drawable area, so the marker stays out of sight until the first pointer
    // event.
    dh::Vec2 pointer{-100, -100}; // drawable pixels
    int width = 0;
    int height = 0;

    void OnPointer(const dh::PointerEvent& e) override {
        pointer = {e.x, e.y};
        // A press sets this, moves keep it and a release clears it. A move with no press before it
        // leaves it false.
        pressed = e.phase != dh::PointerPhase::Release && (pressed || e.phase == dh::PointerPhase::Press);
    }
    void OnResize(int w, int h) override {
        width = w;
        height = h;
    }
    void OnKey(dh::Key key) override {
        if (key == dh::Key::Escape)
            running = false;
        else if (key == dh::Key::F3)
            showFrameTime = !showFrameTime;
    }
    void OnQuit() override { running = false; }
};

} // namespace

int main(int argc, char** argv) {
    // The frame counter starts at 0 and only goes up, so -1 never matches it and the loop runs
    // until the user quits. A limit of 0 draws no frame.
    long frameLimit = -1;
    for (int i = 1; i < argc; ++i) {
        // A trailing --frames with no value after it falls through to the usage message.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frameLimit = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--frames N]\n", argv[0]);
            return 2;
        }
    }
    std::unique_ptr<dh::SdlFrontEnd> window = dh::SdlFrontEnd::Open({});
    if (!window) {
        std::fprintf(stderr,
                     "deckhands_preview: no window can be opened here, so there is nothing to show\n");
        return 1;
    }
    std::unique_ptr<dh::Renderer> renderer = dh::Renderer::Create();
    if (!renderer)
        return 1;
    Preview app;
    // Takes the size from the window now, since OnResize only updates it when an event arrives.
    app.width = window->DrawableWidth();
    app.height = window->DrawableHeight();
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    float frameMs = 0;
    for (long frame = 0; app.running && frame != frameLimit; ++frame) {
        window->PumpEvents(app);
        auto now = std::chrono::steady_clock::now();
        // Measures from the top of one pass to the top of the next, so drawing and any wait in
        // Present count. The first value is close to zero.
        frameMs = std::chrono::duration<float, std::milli>(now - last).count();
        last = now;
        float t = std::chrono::duration<float>(now - start).count();

        dh::Viewport vp = dh::Viewport::Letterbox(app.width, app.height, PORTRAIT);
        dh::SampleScene scene = dh::BuildSampleScene(vp.width, vp.height, t);
        dh::Vec2 p = vp.ToLocal(app.pointer);
        // The marker scales with the picture: at a width of 540 its radius is 13.5 pixels, or 18.9
        // while pressed. Subtracting it from the pointer below centres the square of side 2r.
        float r = static_cast<float>(vp.width) * (app.pressed ? 0.035f : 0.025f);
        scene.list.overlay.push_back(
            dh::ScreenRect{p.x - r, p.y - r, 2 * r, 2 * r, r,
                           app.pressed ? dh::Color::Hex(0xff8a1f, 0.9f) : dh::Color::White().WithAlpha(0.7f),
                           2, dh::Color::Hex(0x20304a)});
        if (app.showFrameTime) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f ms", static_cast<double>(frameMs));
            scene.list.overlay.push_back(dh::ScreenText{text, 12, static_cast<float>(vp.height) - 40, 28,
                                                        dh::TextAlign::Left, dh::Color::White(), 2,
                                                        dh::Color::Black()});
        }
        renderer->Render(scene.list, app.width, app.height, vp);
        window->Present();
    }
    // The renderer goes while the window still exists, the reverse of the order in which they were
    // made.
    renderer.reset();
    return 0;
}
