#include "engine/input/InputSystem.h"

#include "engine/input/InputActionAsset.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace dh {

InputSystem::~InputSystem() {
    // Assets may outlive the scene's systems; they keep their data and drive nothing.
    for (InputActionAsset* a : assets)
        a->system = nullptr;
}

void InputSystem::Attach(InputActionAsset& asset) {
    assets.push_back(&asset);
}

void InputSystem::Detach(InputActionAsset& asset) {
    std::erase(assets, &asset);
}

bool InputSystem::IsAttached(const InputActionAsset* asset) const {
    return std::find(assets.begin(), assets.end(), asset) != assets.end();
}

void InputSystem::Step(float) {
    pointer.BeginFrame();
    // While the game is paused the pointer still moves for the widgets, but no action
    // hears it: play must not go on under a pause panel.
    if (scene.Paused()) {
        for (const PointerChange& change : pointer.FrameChanges())
            pointer.Apply(change);
        return;
    }
    // Callbacks may create or destroy assets: walk a copy and skip the ones gone since.
    snapshot.assign(assets.begin(), assets.end());
    for (InputActionAsset* a : snapshot)
        if (IsAttached(a))
            a->RunInitialChecks(pointer);
    const std::vector<PointerChange>& changes = pointer.FrameChanges();
    for (size_t i = 0; i < changes.size(); ++i) {
        pointer.Apply(changes[i]);
        PointerControl control =
            changes[i].kind == PointerChange::Kind::Moved ? PointerControl::Position : PointerControl::Press;
        for (InputActionAsset* a : snapshot)
            if (IsAttached(a))
                a->Deliver(control, pointer);
    }
}

} // namespace dh
