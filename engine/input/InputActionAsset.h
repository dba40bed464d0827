#pragma once

#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlScheme.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

class InputSystem;

// A set of action maps parsed from a JSON definition:
//
//   { "name": "...",
//     "maps": [ { "name": "Game", "id": "...",
//                 "actions": [ { "name": "Down", "type": "Button", "id": "...",
//                                "expectedControlType": "Button", "processors": "",
//                                "interactions": "Press(pressPoint=0.1)",
//                                "initialStateCheck": false } ],
//                 "bindings": [ { "name": "", "id": "...", "path": "<Pointer>/press",
//                                 "interactions": "", "processors": "",
//                                 "groups": "Touch;Mouse", "action": "Down",
//                                 "isComposite": false, "isPartOfComposite": false } ] } ],
//     "controlSchemes": [ { "name": "...", "bindingGroup": "...",
//                           "devices": [ { "devicePath": "<Mouse>",
//                                          "isOptional": false, "isOR": false } ] } ] }
//
// Paths name the pointer's two controls: "<Pointer>/position" and "<Pointer>/press",
// also under "<Mouse>" and "<Touchscreen>" (plus "<Mouse>/leftButton",
// "<Touchscreen>/primaryTouch/position" and ".../primaryTouch/press"). Names, ids and
// paths compare exactly. Only the "Press" interaction is applied (its pressPoint);
// processors, binding-level interactions and composites are read and left unapplied.
//
// Bad text never stops the game: each fault is logged with the tag "input", naming
// the definition and the element, and the asset keeps everything that could be read
// (an unreadable text gives an empty asset).
//
// The asset is attached to an input system, which drives its enabled actions once a
// frame; destroying the asset detaches it (even from inside one of its callbacks).
class InputActionAsset {
public:
    static std::unique_ptr<InputActionAsset> FromJson(InputSystem& input, std::string_view json);
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& Name() const { return name; }
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return controlSchemes; }
    // Every action of every map, in definition order.
    std::vector<InputAction*> Actions() const;
    // Every binding of every map, in definition order.
    std::vector<const InputBinding*> Bindings() const;

    // Missing and `required`: logged, naming what is missing.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool required = false) const;
    // "Map/Action", a bare action name (first map that has it) or an action id.
    InputAction* FindAction(std::string_view nameOrId, bool required = false) const;
    // -1 when there is none.
    int FindControlSchemeIndex(std::string_view schemeName) const;
    bool Contains(const InputAction& action) const;
    // The first binding driving an action that matches `mask`: sets `action` and
    // returns the binding's index among that action's Bindings(); -1 (and none) if
    // there is no such binding.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;
    // Each non-empty field of the mask must match: name, id, path and action exactly,
    // groups by sharing at least one group.
    static bool MatchesMask(const InputBinding& binding, const InputBinding& mask);

    void Enable();
    void Disable();
    // True while any action is enabled.
    bool Enabled() const;

    // When set, only bindings that match it drive actions.
    const std::optional<InputBinding>& BindingMask() const { return bindingMask; }
    void SetBindingMask(std::optional<InputBinding> mask);
    // When set, only bindings to these devices drive actions.
    const std::optional<std::vector<const Pointer*>>& Devices() const { return devices; }
    void SetDevices(std::optional<std::vector<const Pointer*>> list);

private:
    friend class InputSystem;
    friend class InputActionMap;
    friend class InputAction;
    class Parser;

    explicit InputActionAsset(InputSystem& input);
    void RunInitialChecks(const Pointer& pointer);
    void Deliver(PointerControl control, const Pointer& pointer);
    void AfterBindingFilterChanged();
    // Calls `fn` on each action; stops if a callback destroyed this asset.
    template <class F> void ForEachAction(F fn);

    InputSystem* system;
    std::string name;
    std::vector<std::unique_ptr<InputActionMap>> maps;
    std::vector<InputControlScheme> controlSchemes;
    std::optional<InputBinding> bindingMask;
    std::optional<std::vector<const Pointer*>> devices;
    // Cleared on destruction; loops over actions hold a copy and stop when it reads false.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace dh
