#include "app/WebStateHook.h"

#include "app/DesktopSession.h"
#include "app/PlayerHand.h"
#include "engine/platform/web/WebFrontEnd.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Json.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/StateDump.h"

#include <emscripten.h>

#include <string>

namespace dh {

namespace {

struct Hooked {
    Scene* scene = nullptr;
    const DesktopSession* session = nullptr;
    const WebFrontEnd* window = nullptr;
    std::string answer; // the last answer, alive until the next call
};

Hooked& Hook() {
    static Hooked hook;
    return hook;
}

// A point of the picture (pixels from its lower-left) as CSS pixels from the canvas's top-left.
Json CssPoint(Vec2 picture) {
    const Hooked& h = Hook();
    const Viewport& v = h.session->PictureViewport();
    const double ratio = h.window->PixelRatio();
    const double x = (static_cast<double>(v.x) + picture.x) / ratio;
    const double y = (h.window->DrawableHeight() - (static_cast<double>(v.y) + picture.y)) / ratio;
    return Json::array({x, y});
}

const char* Answer(const Json& json) {
    Hook().answer = DumpJson(json);
    return Hook().answer.c_str();
}

} // namespace

void ExposeStateHook(Scene& scene, const DesktopSession& session, const WebFrontEnd& window) {
    Hook().scene = &scene;
    Hook().session = &session;
    Hook().window = &window;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* deckhands_state() {
    const Hooked& h = Hook();
    if (!h.scene)
        return Answer(nullptr);
    Json state = DumpState();
    state["gameTime"] = Time::Now();
    state["frameCount"] = Time::FrameCount();
    state["awaitingResume"] = h.session->AwaitingResume();
    state["hidden"] = h.session->Hidden();
    return Answer(state);
}

// [x, y], or a string saying why the button cannot be pressed now.
EMSCRIPTEN_KEEPALIVE const char* deckhands_button_point(const char* name) {
    const Hooked& h = Hook();
    if (!h.scene)
        return Answer("the game has not started");
    std::string whyNot;
    const Button* button = PlayerHand(*h.scene).PressableButton(name, &whyNot);
    if (!button)
        return Answer(whyNot);
    return Answer(CssPoint(h.scene->System<UiSystem>().NodeRect(button->Node()).Center()));
}

// [pressX, pressY, releaseX, releaseY], or a string saying why that drag cannot be made now.
EMSCRIPTEN_KEEPALIVE const char* deckhands_drag_points(int from, int to) {
    const Hooked& h = Hook();
    if (!h.scene)
        return Answer("the game has not started");
    Vec2 press, release;
    std::string whyNot = PlayerHand(*h.scene).DragPoints(from, to, press, release);
    if (!whyNot.empty())
        return Answer(whyNot);
    Json a = CssPoint(press), b = CssPoint(release);
    return Answer(Json::array({a[0], a[1], b[0], b[1]}));
}

} // extern "C"

} // namespace dh
