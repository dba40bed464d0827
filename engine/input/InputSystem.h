#pragma once

#include "engine/input/Pointer.h"
#include "engine/scene/SceneSystem.h"

#include <vector>

namespace dh {

class InputActionAsset;

// The scene's input: owns the pointer and drives every attached action asset.
// Reached by scene.System<InputSystem>(); the platform backend (or a script) feeds
// GetPointer(), and the input step at the start of each frame, before any update,
// applies what was fed: first the initial state checks of newly enabled actions,
// then each pointer change in order, reported to every enabled action that reads it.
class InputSystem : public SceneSystem {
public:
    explicit InputSystem(Scene& s) : SceneSystem(s) {}
    ~InputSystem() override;

    FramePhase Phase() const override { return FramePhase::Input; }
    void Step(float dt) override;

    Pointer& GetPointer() { return pointer; }
    const Pointer& GetPointer() const { return pointer; }

private:
    friend class InputActionAsset;
    void Attach(InputActionAsset& asset);
    void Detach(InputActionAsset& asset);
    bool IsAttached(const InputActionAsset* asset) const;

    Pointer pointer;
    std::vector<InputActionAsset*> assets;   // attach order
    std::vector<InputActionAsset*> snapshot; // of a step; kept so that its room is reused
};

} // namespace dh
