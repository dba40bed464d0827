#pragma once

#include <string_view>

namespace dh::test {

// The board's pointer actions: a position value and a press button.
inline constexpr std::string_view POINTER_ACTIONS = R"json({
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
                { "devicePath": "<Mouse>", "isOptional": false, "isOR": false },
                { "devicePath": "<Touchscreen>", "isOptional": false, "isOR": false }
            ]
        }
    ]
})json";

} // namespace dh::test
