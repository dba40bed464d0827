/*
 * Starts the game in a web page and draws its frames. RunWeb opens the canvas and the renderer,
 * then mounts the saves; the mount's callback sets up sound, vibration and the session, starts the
 * game and finally hands Frame to the window. The callback and Frame both reach the shared state
 * through Game(), so neither depends on RunWeb's locals.
 */
#include "app/WebRun.h"

#include "app/DesktopSession.h"
#include "app/HeadlessRun.h"
#include "app/WebStateHook.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/web/WebFrontEnd.h"
#include "engine/platform/web/WebSaves.h"
#include "engine/platform/web/WebVibration.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>

namespace dh {

namespace {

// Where the saves live in the page's file system.
constexpr const char* SAVES_FOLDER = "/data";
constexpr const char* CANVAS = "#canvas";

// The page outlives main(): everything the frames use stays here.
struct WebGame {
    // Members are destroyed in reverse order, so the session would go before the scene it was
    // built on.
    std::unique_ptr<WebFrontEnd> window;
    std::unique_ptr<Renderer> renderer;
    Scene scene;
    std::unique_ptr<DesktopSession> session;
};

WebGame& Game() {
    static WebGame game;
    return game;
}

// The page may set Module.onFailure to receive the text; without it the failure shows on stderr
// only.
EM_JS(void, TellPageOfFailure, (const char* text), {
    if (Module["onFailure"])
        Module["onFailure"](UTF8ToString(text));
});

void ShowFailure(const char* text) {
    std::fprintf(stderr, "deckhands: %s\n", text);
    TellPageOfFailure(text);
}

void Frame(double seconds) {
    WebGame& g = Game();
    g.session->Advance(static_cast<float>(seconds));
    // The drawable size is asked for on each frame, so a changed canvas size reaches the renderer.
    g.renderer->Render(g.session->Frame(g.renderer->Font()), g.window->DrawableWidth(),
                       g.window->DrawableHeight(), g.session->PictureViewport());
    g.window->Present();
}

} // namespace

int RunWeb(const Options& given) {
    WebGame& g = Game();
    std::string whyNot;
    g.window = WebFrontEnd::Open(CANVAS, &whyNot);
    if (!g.window) {
        ShowFailure(whyNot.c_str());
        return 1;
    }
    g.renderer = Renderer::Create();
    if (!g.renderer) {
        ShowFailure("the renderer could not start on this browser's WebGL2");
        return 1;
    }
    Options options = given;
    options.dataDir = SAVES_FOLDER;
    // The options are captured by value, since a reference would dangle if the callback ran after
    // RunWeb had returned.
    WebSaves::Mount(SAVES_FOLDER, [options] {
        WebGame& game = Game();
        PrepareRun(options);
        std::string noSound;
        if (std::unique_ptr<OpenAlOutput> sound = OpenAlOutput::Open(&noSound))
            game.scene.System<AudioSystem>().SetOutput(std::move(sound));
        else
            LogTagged("audio", noSound + "; the game plays silent");
        game.scene.System<HapticsSystem>().SetMotor(WebVibrationMotor());
        game.session = std::make_unique<DesktopSession>(game.scene, game.window->DrawableWidth(),
                                                        game.window->DrawableHeight());
        StartGame(game.scene, options);
        ExposeStateHook(game.scene, *game.session, *game.window);
        game.window->Listen(*game.session);
        // This comes last because Frame uses the session without a null check.
        game.window->RunFrames(Frame);
    });
    return 0;
}

} // namespace dh
