#pragma once

#include "engine/event/CallbackList.h"
#include "engine/input/InputBinding.h"
#include "engine/input/Pointer.h"
#include "engine/math/Vec2.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace dh {

class InputAction;
class InputActionMap;

// Value: follows a control; Button: pressed past its press point, then released.
enum class InputActionType { Value, Button };

// Disabled and Waiting are states only; Cancelled is a callback phase only.
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Cancelled };

// What one callback learns: the action, the phase being reported and the value.
class InputCallbackContext {
public:
    InputCallbackContext(const InputAction& a, InputActionPhase p, Vec2 v, bool vector)
        : action(&a), phase(p), value(v), isVector(vector) {}
    const InputAction& Action() const { return *action; }
    InputActionPhase Phase() const { return phase; }
    // Vec2 (the position in pixels, or (press value, 0)), float (press value, or the
    // length of a position) or bool (pressed past the press point, or a non-zero position).
    template <class T> T ReadValue() const;

private:
    const InputAction* action;
    InputActionPhase phase;
    Vec2 value;
    bool isVector;
};

// One action of a map, driven by the pointer controls its bindings name.
//
// Phases, as reported to the callback lists:
// - Button (and any action with a Press interaction): when the press value reaches
//   the press point, Started then Performed; when it falls below it, Cancelled.
// - Value: on the first non-zero value, Started then Performed; on every later
//   change, Performed; when the value returns to zero, Cancelled.
// - Disabling an action in progress reports Cancelled with a zero value.
// - An action with the initial state check reports the control's current value at
//   the next input step after it is enabled, as if the control had just changed; one
//   without it waits for the next change (so a release of a press that began before
//   the enable reports nothing).
// Callbacks run during the input step, in the order they were added.
class InputAction {
public:
    using Callbacks = CallbackList<const InputCallbackContext&>;

    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return name; }
    const std::string& Id() const { return id; }
    InputActionType Type() const { return type; }
    const std::string& ExpectedControlType() const { return expectedControlType; }
    const std::string& Interactions() const { return interactions; }
    const std::string& Processors() const { return processors; }
    bool InitialStateCheck() const { return initialStateCheck; }
    // Press value (0 to 1] at which a button-like action performs.
    float PressPoint() const { return pressPoint; }
    InputActionMap& Map() const { return *map; }
    // "Map/Action".
    std::string Path() const;
    std::vector<const InputBinding*> Bindings() const;

    void Enable();
    void Disable();
    bool Enabled() const { return enabled; }
    InputActionPhase Phase() const { return phase; }
    bool InProgress() const {
        return phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
    }
    // The value last reported; zero while waiting or disabled.
    template <class T> T ReadValue() const {
        return Convert<T>(value, drivingControl == PointerControl::Position, pressPoint);
    }

    Callbacks& Started() { return started; }
    Callbacks& Performed() { return performed; }
    Callbacks& Cancelled() { return cancelled; }

private:
    friend class InputActionAsset;
    friend class InputActionMap;
    friend class InputCallbackContext;

    InputAction() = default;

    template <class T> static T Convert(Vec2 v, bool isVector, float pressPoint) {
        if constexpr (std::is_same_v<T, Vec2>)
            return v;
        else if constexpr (std::is_same_v<T, float>)
            return isVector ? v.Length() : v.x;
        else if constexpr (std::is_same_v<T, bool>)
            return isVector ? v != Vec2{} : v.x >= pressPoint;
        else
            static_assert(sizeof(T) == 0, "ReadValue reads Vec2, float or bool");
    }

    bool ButtonLike() const { return type == InputActionType::Button || pressInteraction; }
    // Whether an active binding of this action reads the control.
    bool Reads(PointerControl control) const;
    void OnControlChanged(PointerControl control, const Pointer& pointer);
    void RunInitialCheck(const Pointer& pointer);
    // After the binding mask or device list changed: an action in progress whose
    // control is no longer bound is cancelled.
    void CancelIfUnbound();
    void Fire(Callbacks& list, InputActionPhase reported);

    InputActionMap* map = nullptr;
    std::string name;
    std::string id;
    InputActionType type = InputActionType::Value;
    std::string expectedControlType;
    std::string interactions;
    std::string processors;
    bool initialStateCheck = false;
    bool pressInteraction = false;
    float pressPoint = 0.5f;
    std::vector<size_t> bindingIndices; // into the map's bindings

    bool enabled = false;
    bool pendingInitialCheck = false;
    InputActionPhase phase = InputActionPhase::Disabled;
    PointerControl drivingControl = PointerControl::Position;
    Vec2 value;
    Callbacks started;
    Callbacks performed;
    Callbacks cancelled;
};

template <class T> T InputCallbackContext::ReadValue() const {
    return InputAction::Convert<T>(value, isVector, action->pressPoint);
}

} // namespace dh
