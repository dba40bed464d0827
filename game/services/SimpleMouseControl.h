#pragma once

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlScheme.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace dh {

class InputSystem;
class Pointer;

// The board's pointer input: the action map "Game" with the pointer position
// ("Position", a Vec2 in screen pixels, reported at once when enabled) and the press
// ("Down", performed at a press value of 0.1, cancelled on release), bound to the pointer
// of mouse and touch screen alike. A typed wrapper over the action set parsed from the
// embedded definition.
class SimpleMouseControl {
public:
    // The callbacks of the "Game" map, in slot order.
    class IGameActions {
    public:
        virtual ~IGameActions() = default;
        virtual void OnPosition(const InputCallbackContext& context) = 0;
        virtual void OnDown(const InputCallbackContext& context) = 0;
    };

    // The view of the "Game" map.
    class GameActions {
    public:
        explicit GameActions(SimpleMouseControl& control) : wrapper(&control) {}
        InputAction& Position() const { return *wrapper->gamePosition; }
        InputAction& Down() const { return *wrapper->gameDown; }
        InputActionMap& Get() const { return *wrapper->game; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool Enabled() const { return Get().Enabled(); }
        operator InputActionMap&() const { return Get(); }
        // Replaces the registered callbacks object: the old one's callbacks leave the
        // started, performed and cancelled phases of both actions, the new one's join them.
        // None only removes.
        void SetCallbacks(IGameActions* instance) const;

    private:
        SimpleMouseControl* wrapper;
    };

    // The action definition, in the input service's JSON form.
    static const std::string_view DEFINITION;

    // Parses the definition into an action set attached to `input`.
    explicit SimpleMouseControl(InputSystem& input);
    ~SimpleMouseControl() { Dispose(); }
    SimpleMouseControl(const SimpleMouseControl&) = delete;
    SimpleMouseControl& operator=(const SimpleMouseControl&) = delete;

    // Destroys the action set; the wrapper is of no further use.
    void Dispose();
    void Enable() { asset->Enable(); }
    void Disable() { asset->Disable(); }

    InputActionAsset& Asset() const { return *asset; }
    const std::optional<InputBinding>& BindingMask() const { return asset->BindingMask(); }
    void SetBindingMask(std::optional<InputBinding> mask) { asset->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<const Pointer*>>& Devices() const { return asset->Devices(); }
    void SetDevices(std::optional<std::vector<const Pointer*>> list) { asset->SetDevices(std::move(list)); }
    const std::vector<InputControlScheme>& ControlSchemes() const { return asset->ControlSchemes(); }
    bool Contains(const InputAction& action) const { return asset->Contains(action); }
    std::vector<InputAction*> Actions() const { return asset->Actions(); }
    std::vector<const InputBinding*> Bindings() const { return asset->Bindings(); }
    // A missing action is logged when `throwIfNotFound`; there are no exceptions here.
    InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return asset->FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const InputBinding& bindingMask, InputAction*& action) const {
        return asset->FindBinding(bindingMask, action);
    }

    GameActions Game() { return GameActions(*this); }
    // The control scheme "New control scheme"; its index is looked up once.
    const InputControlScheme& NewcontrolschemeScheme();

private:
    std::unique_ptr<InputActionAsset> asset;
    InputActionMap* game = nullptr;
    IGameActions* gameActionsCallbackInterface = nullptr;
    InputAction* gamePosition = nullptr;
    InputAction* gameDown = nullptr;
    int newcontrolschemeSchemeIndex = -1;
    // The ids of the registered object's six callbacks, by which SetCallbacks removes them.
    std::vector<InputAction::Callbacks::Id> gameCallbackIds;
};

} // namespace dh
