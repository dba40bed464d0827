#pragma once

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Camera.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonFwd.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/GameScene.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dh::test {

// The whole game, headless: a temp data folder with its preference file, a seeded
// generator, the real scene, a fixed frame step, and a player's finger on the engine's
// pointer device. Tests arrange files and keys, Launch, then play.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float STEP = FixedStepRunner::DEFAULT_STEP;
    static constexpr uint64_t SEED = 12345;
    static constexpr const char* PREFS_FILE = "prefs.json";

    void SetUp() override {
        DataFolder::SetRoot(folder.Path());
        Prefs::Open(folder / PREFS_FILE);
    }
    void TearDown() override { scene.reset(); }

    // Starts the app: the preferences as the file holds them, a fresh generator and scene.
    void Launch(uint64_t seed = SEED) {
        LaunchScene([](Scene& s) { BuildGameScene(s); }, seed);
    }
    // The game as it is once no tutorial is registered: the same scene without its
    // tutorial component, for every load and reload of this launch.
    void LaunchWithoutTutorial(uint64_t seed = SEED) {
        LaunchScene([](Scene& s) { BuildGameScene(s, false); }, seed);
    }
    // As Launch, with another builder of the game scene for every load of this launch.
    void LaunchScene(std::function<void(Scene&)> builder, uint64_t seed = SEED) {
        scene.reset();
        // A new process: it finishes a commit cut short and knows nothing still pending.
        DataFolder::SetRoot(folder.Path());
        Prefs::Open(folder / PREFS_FILE);
        Random::Seed(seed);
        scene = std::make_unique<Scene>();
        BeforeLoad(*scene);
        scene->RegisterBuilder(std::string(GAME_SCENE), std::move(builder));
        scene->Load(std::string(GAME_SCENE));
    }
    // What a test gives each new scene before its first load (an audio output, say).
    virtual void BeforeLoad(Scene&) {}
    // The app is closed (preferences flushed, as the app does at exit) and opened again.
    void Relaunch(uint64_t seed = SEED) {
        Prefs::Save();
        Launch(seed);
    }
    // The app is killed: whatever was not flushed is lost.
    void KillAndLaunch(uint64_t seed = SEED) { Launch(seed); }
    // Back to a fresh install: the scene gone, every file of the data folder removed.
    void Uninstall() {
        scene.reset();
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::remove_all(entry.path());
        Prefs::Open(folder / PREFS_FILE);
    }

    void Frames(int n) { FixedStepRunner(*scene, STEP).RunFrames(n); }
    void Seconds(float s) { FixedStepRunner(*scene, STEP).RunSeconds(s); }
    // Steps until `done` holds; false when it did not within `maxSeconds`.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 10.0f) {
        return FixedStepRunner(*scene, STEP).RunUntil(done, static_cast<int>(maxSeconds / STEP) + 1);
    }

    // The finger. Each call lands in the next frame's input, as a platform event would.
    Pointer& Finger() { return scene->System<InputSystem>().GetPointer(); }
    static Vec2 ScreenPointOf(Vec3 world) {
        Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void PressAt(Vec2 screen) {
        Finger().Press(screen);
        Frames(1);
    }
    void MoveTo(Vec2 screen) {
        Finger().Move(screen);
        Frames(1);
    }
    void ReleaseAt(Vec2 screen) {
        Finger().Release(screen);
        Frames(1);
    }
    // Press on one world point, slide over a few frames to another, release there.
    void Drag(Vec3 fromWorld, Vec3 toWorld, int steps = 6) {
        Vec2 from = ScreenPointOf(fromWorld);
        Vec2 to = ScreenPointOf(toWorld);
        PressAt(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        ReleaseAt(to);
    }
    // A tap on the middle of a button, as a player would: it clicks only if the button
    // is visible and clickable.
    void Click(const Button& button) {
        Vec2 at = scene->System<UiSystem>().NodeRect(button.Node()).Center();
        Finger().Press(at);
        Finger().Release(at);
        Frames(1);
    }

    // The state dump of the running game.
    Json State() const;

    TempDir folder;
    std::unique_ptr<Scene> scene;
};

} // namespace dh::test
