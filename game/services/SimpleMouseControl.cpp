/*
 * Builds the pointer's action set from an embedded JSON definition and connects one callbacks
 * object to its two actions. The constructor parses the text and caches raw pointers to the map
 * and its actions, which the GameActions view then dereferences, so the view is usable only until
 * Dispose(). SetCallbacks registers six callbacks and stores their ids in the wrapper, in a fixed
 * order on which the later removal depends.
 */
#include "game/services/SimpleMouseControl.h"

#include <cassert>

namespace dh {

// The names in here are looked up as text: the constructor asks for "Game", "Position" and "Down",
// and SCHEME_NAME must equal the control scheme's name. Each binding refers to its action by name
// too, so renaming an action means changing the action, its binding and the lookup together.
const std::string_view SimpleMouseControl::DEFINITION = R"json({
    "name": "SimpleMouseControl",
    "maps": [
        {
            "name": "Game",
            "id": "ac0968db-1222-41ab-9cc5-39379048000f",
            "actions": [
                {
                    "name": "Position",
                    "type": "Value",
                    "id": "ced8dd4e-7450-41b8-a9ab-a1837437439d",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Down",
                    "type": "Button",
                    "id": "40959f21-4476-45ae-bc9b-92042156bbca",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "Press(pressPoint=0.1)",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "04f7d4e4-dcee-4009-b6fa-8f402b2f2c7b",
                    "path": "<Pointer>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "New control scheme",
                    "action": "Position",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "16025248-c901-47c3-b5bd-d8952d869315",
                    "path": "<Pointer>/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "New control scheme",
                    "action": "Down",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "New control scheme",
            "bindingGroup": "New control scheme",
            "devices": [
                {
                    "devicePath": "<Mouse>",
                    "isOptional": false,
                    "isOR": false
                },
                {
                    "devicePath": "<Touchscreen>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        }
    ]
})json";

namespace {

constexpr std::string_view SCHEME_NAME = "New control scheme";

} // namespace

SimpleMouseControl::SimpleMouseControl(InputSystem& input)
    : asset(InputActionAsset::FromJson(input, DEFINITION)) {
    // The definition is part of the program: a lookup that fails is a fault of this file.
    game = asset->FindActionMap("Game", true);
    assert(game);
    gamePosition = game->FindAction("Position", true);
    gameDown = game->FindAction("Down", true);
    assert(gamePosition && gameDown);
}

// Clears the pointers into the asset before the asset itself goes. The destructor calls this as
// well; each step can be repeated, so an explicit call beforehand is fine.
void SimpleMouseControl::Dispose() {
    gameCallbackIds.clear();
    gameActionsCallbackInterface = nullptr;
    gamePosition = nullptr;
    gameDown = nullptr;
    game = nullptr;
    asset.reset();
}

const InputControlScheme& SimpleMouseControl::NewcontrolschemeScheme() {
    // An index of -1 means not looked up yet; the definition is constant, so the first answer
    // holds from then on.
    if (newcontrolschemeSchemeIndex == -1)
        newcontrolschemeSchemeIndex = asset->FindControlSchemeIndex(SCHEME_NAME);
    assert(newcontrolschemeSchemeIndex >= 0);
    return asset->ControlSchemes()[static_cast<size_t>(newcontrolschemeSchemeIndex)];
}

void SimpleMouseControl::GameActions::SetCallbacks(IGameActions* instance) const {
    InputAction& position = Position();
    InputAction& down = Down();
    std::vector<InputAction::Callbacks*> positionPhases{&position.Started(), &position.Performed(),
                                                        &position.Cancelled()};
    std::vector<InputAction::Callbacks*> downPhases{&down.Started(), &down.Performed(), &down.Cancelled()};
    std::vector<InputAction::Callbacks::Id>& ids = wrapper->gameCallbackIds;
    if (wrapper->gameActionsCallbackInterface) {
        // The ids were stored as three for Position, then three for Down, each in the order
        // started, performed, cancelled: ids[4] thus belongs to downPhases[1], the performed phase
        // of Down.
        for (size_t i = 0; i < ids.size(); ++i)
            (i < 3 ? positionPhases[i] : downPhases[i - 3])->Remove(ids[i]);
        ids.clear();
    }
    wrapper->gameActionsCallbackInterface = instance;
    if (!instance)
        return;
    // The lambdas hold the bare pointer, so the instance must stay alive until it is replaced or
    // removed with SetCallbacks(nullptr).
    for (InputAction::Callbacks* phase : positionPhases)
        ids.push_back(phase->Add([instance](const InputCallbackContext& c) { instance->OnPosition(c); }));
    for (InputAction::Callbacks* phase : downPhases)
        ids.push_back(phase->Add([instance](const InputCallbackContext& c) { instance->OnDown(c); }));
}

} // namespace dh
