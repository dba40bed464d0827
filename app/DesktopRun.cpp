#include "app/DesktopRun.h"

#include "app/DesktopModule.h"
#include "app/DesktopSession.h"
#include "app/HeadlessRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/log/Log.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/sdl/SdlFrontEnd.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/WriteBatch.h"

#include <chrono>
#include <string>
#include <thread>
#include <type_traits>

namespace dh {

namespace {

// How long a hidden window sleeps between looks at its events: nothing is drawn then,
// and vsync no longer paces the loop.
constexpr std::chrono::milliseconds HIDDEN_NAP{50};

} // namespace

int RunDesktop(const Options& options) {
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    std::string whyNot;
    std::unique_ptr<SdlFrontEnd> window = SdlFrontEnd::Open(config, &whyNot);
    if (!window)
        return RunAutoplayWithoutWindow(options, whyNot);
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    if (!renderer)
        return 1;

    PrepareRun(options);
    // Frames hand their saves over; the disk's flushes do not hold the picture up.
    WriteBatch::StartWriter();
    Scene scene;
    std::string noSound;
    if (std::unique_ptr<OpenAlOutput> sound = OpenAlOutput::Open(&noSound))
        scene.System<AudioSystem>().SetOutput(std::move(sound));
    else
        LogTagged("audio", noSound + "; the game plays silent");
    DesktopSession session(scene, window->DrawableWidth(), window->DrawableHeight());
    StartGame(scene, options);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (session.Running()) {
        window->PumpEvents(session);
        if (StopRequested()) {
            session.OnQuit();
            break;
        }
        Clock::time_point now = Clock::now();
        float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        if (session.Hidden()) {
            std::this_thread::sleep_for(HIDDEN_NAP);
            continue;
        }
        session.Advance(seconds);
        renderer->Render(session.Frame(renderer->Font()), window->DrawableWidth(), window->DrawableHeight(),
                         session.PictureViewport());
        window->Present();
    }
    renderer.reset(); // its GL objects go while the context is still there
    WriteBatch::StopWriter();
    if (options.dumpState && !WriteStateDump(*options.dumpState))
        return 1;
    return 0;
}

} // namespace dh

// The desktop library's entry, looked up by name when the program opens it.
extern "C" int DeckhandsRunDesktop(const dh::Options& options) {
    static_assert(std::is_same_v<decltype(&DeckhandsRunDesktop), dh::DesktopEntry>);
    return dh::RunDesktop(options);
}
