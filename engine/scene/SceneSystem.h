#pragma once

namespace dh {

class Scene;

// Where in a frame a service steps. A frame runs: pending starts, Input (pointer
// events and their callbacks, widget clicks), Physics, component updates,
// AfterUpdate, Tweens (then delayed calls), Animation, late updates, end-of-frame
// destruction.
enum class FramePhase { Input, Physics, AfterUpdate, Tweens, Animation };

// An engine service that lives as long as its scene (physics world, tweens,
// navigation, animation...). Created on first use through Scene::System<T>().
class SceneSystem {
public:
    explicit SceneSystem(Scene& s) : scene(s) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    virtual FramePhase Phase() const = 0;
    virtual void Step(float dt) = 0;
    // The scene is about to be torn down for a load: drop everything held for it.
    virtual void OnUnload() {}
    // Game time stopped (true) or went on (false); see Scene::SetPaused.
    virtual void OnPause(bool) {}
    // The frame is over (paused ones too), just before the objects destroyed in it are freed.
    virtual void OnEndOfFrame() {}

protected:
    Scene& scene;
};

} // namespace dh
