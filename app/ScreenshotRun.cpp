/*
 * Plays the game for a set number of frames without a window and then draws it into a picture
 * file. The writer is declared before the scene, so it outlives it.
 */
#include "app/ScreenshotRun.h"

#include "app/HeadlessRun.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"

#include <cstdio>

namespace dh {

int RunScreenshot(const Options& options) {
    PrepareRun(options);
    const WriteBatch::Writer writer;
    Scene scene;
    // The layout and the camera follow the picture from the first frame on.
    SetSceneScreenSize(scene, {static_cast<float>(options.width), static_cast<float>(options.height)});
    StartGame(scene, options);
    RunFramesUnlessStopped(scene, options.frames);
    // A stopped run leaves no picture and no dump, but its preferences are still saved.
    if (StopRequested()) {
        Prefs::Save();
        return StoppedStatus(1);
    }
    bool drawn = SaveSceneScreenshot(scene, options.width, options.height, *options.screenshot);
    if (!drawn)
        std::fprintf(stderr, "deckhands: no screenshot written to %s\n",
                     options.screenshot->string().c_str());
    // A failed picture does not cut the run short: preferences and dump still follow, and the
    // status is 1 if either output failed.
    Prefs::Save();
    if (options.dumpState && !WriteStateDump(*options.dumpState))
        return 1;
    return drawn ? 0 : 1;
}

} // namespace dh
