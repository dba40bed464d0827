/*
 * Turns changes of the pointer's position and press into started, performed and cancelled
 * callbacks. OnControlChanged does the main work, also on behalf of RunInitialCheck after an
 * Enable, while Disable and CancelIfUnbound end an action from outside. The fields phase, value
 * and drivingControl are set before Fire, so a callback that reads the action already sees its new
 * state.
 */
#include "engine/input/InputAction.h"

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"

namespace dh {

namespace {

float Actuation(Vec2 v, PointerControl control) {
    return control == PointerControl::Position ? v.Length() : v.x;
}

Vec2 ReadControl(const Pointer& pointer, PointerControl control) {
    return control == PointerControl::Position ? pointer.Position() : Vec2{pointer.PressValue(), 0.0f};
}

} // namespace

std::string InputAction::Path() const {
    return map->Name() + "/" + name;
}

std::vector<const InputBinding*> InputAction::Bindings() const {
    std::vector<const InputBinding*> out;
    for (size_t i : bindingIndices)
        out.push_back(&map->bindings[i]);
    return out;
}

void InputAction::Enable() {
    if (enabled)
        return;
    enabled = true;
    phase = InputActionPhase::Waiting;
    value = {};
    pendingInitialCheck = initialStateCheck;
}

void InputAction::Disable() {
    if (!enabled)
        return;
    // Taken before phase is overwritten; the callbacks then see a disabled action and a zero
    // value.
    bool wasInProgress = InProgress();
    enabled = false;
    pendingInitialCheck = false;
    phase = InputActionPhase::Disabled;
    value = {};
    if (wasInProgress)
        Fire(cancelled, InputActionPhase::Cancelled);
}

bool InputAction::Reads(PointerControl control) const {
    for (size_t i : bindingIndices) {
        const auto& r = map->resolved[i];
        if (r.control == control && map->BindingActive(i))
            return true;
    }
    return false;
}

void InputAction::Fire(Callbacks& list, InputActionPhase reported) {
    list.Invoke(InputCallbackContext(*this, reported, value, drivingControl == PointerControl::Position));
}

void InputAction::RunInitialCheck(const Pointer& pointer) {
    if (!enabled || !pendingInitialCheck)
        return;
    // A callback may destroy the asset and this action with it. The shared flag outlives both, so
    // it is tested before any member.
    std::shared_ptr<bool> life = map->asset->alive;
    // OnControlChanged clears the pending flag, so that is tested once above and both controls
    // still get their turn.
    for (PointerControl control : {PointerControl::Position, PointerControl::Press}) {
        if (!*life || !enabled)
            return;
        if (Reads(control))
            OnControlChanged(control, pointer);
    }
}

void InputAction::OnControlChanged(PointerControl control, const Pointer& pointer) {
    if (!enabled || !Reads(control))
        return;
    pendingInitialCheck = false;
    Vec2 v = ReadControl(pointer, control);
    // With a press point of 0.5, a button-like action takes 0.5 as pressed and 0.49 as released;
    // other actions take anything but zero.
    bool actuated = ButtonLike() ? Actuation(v, control) >= pressPoint : v != Vec2{};
    std::shared_ptr<bool> life = map->asset->alive;

    if (!actuated) {
        // Only the driving control can cancel a value action: a press falling to 0 leaves one
        // driven by the position in progress.
        if (InProgress() && (control == drivingControl || ButtonLike())) {
            drivingControl = control;
            value = v;
            phase = InputActionPhase::Waiting;
            Fire(cancelled, InputActionPhase::Cancelled);
        }
        return;
    }
    if (InProgress()) {
        // A held button reports nothing more until it is released.
        if (ButtonLike())
            return;
        drivingControl = control;
        value = v;
        phase = InputActionPhase::Performed;
        Fire(performed, InputActionPhase::Performed);
        return;
    }
    drivingControl = control;
    value = v;
    phase = InputActionPhase::Started;
    Fire(started, InputActionPhase::Started);
    // A callback may have disabled this action or destroyed its asset.
    if (!*life || !enabled || phase != InputActionPhase::Started)
        return;
    phase = InputActionPhase::Performed;
    Fire(performed, InputActionPhase::Performed);
}

// The action goes on as long as an active binding still reads the driving control.
void InputAction::CancelIfUnbound() {
    if (!InProgress() || Reads(drivingControl))
        return;
    phase = InputActionPhase::Waiting;
    value = {};
    Fire(cancelled, InputActionPhase::Cancelled);
}

} // namespace dh
