/*
 * Parses action definitions from JSON and checks both the resulting asset and the lines logged on
 * the way. A complete definition serves the tests of fields and lookups, while the tables splice
 * small fragments into a minimal one to provoke a single fault each. The rule behind the fault
 * tables is that parsing still yields an asset: a faulty part is logged, then left out or given a
 * default, and its sound neighbours stay. A LogCapture has to exist before the call whose lines it
 * should hold.
 */
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerActionsText.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

class InputDefinition : public ::testing::Test {
protected:
    // The asset is tied to the input system of the fixture's scene, which outlives the assets the
    // test bodies hold as locals.
    std::unique_ptr<InputActionAsset> Parse(std::string_view text) {
        return InputActionAsset::FromJson(scene.System<InputSystem>(), text);
    }
    Scene scene;
};

TEST_F(InputDefinition, ReadsEveryElementOfThePointerActions) {
    LogCapture log;
    auto asset = Parse(test::POINTER_ACTIONS);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(asset->Name(), "SimpleMouseControl");
    ASSERT_EQ(asset->ActionMaps().size(), 1u);
    const InputActionMap& game = *asset->ActionMaps()[0];
    EXPECT_EQ(game.Name(), "Game");
    EXPECT_EQ(game.Id(), "ac0968db-1222-41ab-9cc5-39379048000f");
    ASSERT_EQ(game.Actions().size(), 2u);

    const InputAction& position = *game.Actions()[0];
    EXPECT_EQ(position.Name(), "Position");
    EXPECT_EQ(position.Type(), InputActionType::Value);
    EXPECT_EQ(position.ExpectedControlType(), "Vector2");
    EXPECT_TRUE(position.InitialStateCheck());
    EXPECT_EQ(position.Id(), "ced8dd4e-7450-41b8-a9ab-a1837437439d");
    // Built from the map's name and the action's name, the same form FindAction accepts.
    EXPECT_EQ(position.Path(), "Game/Position");

    const InputAction& down = *game.Actions()[1];
    EXPECT_EQ(down.Type(), InputActionType::Button);
    EXPECT_EQ(down.Interactions(), "Press(pressPoint=0.1)");
    // Taken from the interactions text above; without a press point there it would be the default
    // of 0.5.
    EXPECT_FLOAT_EQ(down.PressPoint(), 0.1f);
    EXPECT_FALSE(down.InitialStateCheck());
    // A parsed asset starts disabled and reports nothing until it is enabled.
    EXPECT_FALSE(down.Enabled());
    EXPECT_EQ(down.Phase(), InputActionPhase::Disabled);

    ASSERT_EQ(asset->Bindings().size(), 2u);
    const InputBinding& press = *asset->Bindings()[1];
    EXPECT_EQ(press.path, "<Pointer>/press");
    EXPECT_EQ(press.action, "Down");
    EXPECT_EQ(press.groups, "New control scheme");
    EXPECT_EQ(press.id, "16025248-c901-47c3-b5bd-d8952d869315");
    ASSERT_EQ(down.Bindings().size(), 1u);
    // Compares addresses: the action refers to the very binding object the asset lists, not to a
    // copy.
    EXPECT_EQ(down.Bindings()[0], &press);

    ASSERT_EQ(asset->ControlSchemes().size(), 1u);
    const InputControlScheme& scheme = asset->ControlSchemes()[0];
    EXPECT_EQ(scheme.bindingGroup, "New control scheme");
    ASSERT_EQ(scheme.devices.size(), 2u);
    EXPECT_EQ(scheme.devices[0].devicePath, "<Mouse>");
    EXPECT_EQ(scheme.devices[1].devicePath, "<Touchscreen>");
    EXPECT_FALSE(scheme.devices[1].isOptional);
    EXPECT_FALSE(scheme.devices[1].isOR);
    EXPECT_EQ(asset->FindControlSchemeIndex("New control scheme"), 0);
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), -1);
}

TEST_F(InputDefinition, FindsActionsByMapPathBareNameOrId) {
    auto asset = Parse(test::POINTER_ACTIONS);
    InputAction* position = asset->ActionMaps()[0]->Actions()[0].get();
    // A query may be "map/action", a bare action name or an id. A wrong map name fails even when
    // the action exists elsewhere, and an empty query finds nothing.
    struct Case {
        const char* query;
        InputAction* expected;
    } cases[] = {
        {"Game/Position", position},
        {"Position", position},
        {"ced8dd4e-7450-41b8-a9ab-a1837437439d", position},
        {"position", nullptr}, // names compare exactly
        {"Game/Jump", nullptr},
        {"Menu/Position", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asset->FindAction(c.query), c.expected) << c.query;
    EXPECT_TRUE(asset->Contains(*position));
    auto other = Parse(test::POINTER_ACTIONS);
    // The other asset has the same names and ids, so this shows that Contains goes by the object
    // itself.
    EXPECT_FALSE(asset->Contains(*other->FindAction("Position")));
}

TEST_F(InputDefinition, ARequiredLookupThatFailsNamesWhatIsMissing) {
    auto asset = Parse(test::POINTER_ACTIONS);
    LogCapture log;
    // Without the second argument a failed lookup is silent; with true it still returns null but
    // also logs one line.
    EXPECT_EQ(asset->FindAction("Game/Jump"), nullptr);
    EXPECT_EQ(asset->FindActionMap("Menu"), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(asset->FindActionMap("Menu", true), nullptr);
    EXPECT_TRUE(log.Contains("definition \"SimpleMouseControl\" has no action map \"Menu\""))
        << log.Lines()[0];
    EXPECT_EQ(asset->FindAction("Game/Jump", true), nullptr);
    // The map part was found, so the message names that map and only the missing action.
    EXPECT_TRUE(log.Contains("map \"Game\" has no action \"Jump\""));
    EXPECT_EQ(asset->ActionMaps()[0]->FindAction("Dwon", true), nullptr);
    EXPECT_TRUE(log.Contains("has no action \"Dwon\""));
    // One line for each of the three required lookups and none for the two optional ones.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(InputDefinition, FindBindingMatchesTheMaskAndGivesTheIndexWithinItsAction) {
    auto asset = Parse(test::POINTER_ACTIONS);
    InputBinding byPath;
    byPath.path = "<Pointer>/press";
    InputAction* found = nullptr;
    // The index counts within the action, not the asset: this binding is at 1 in the asset's list
    // but at 0 in Down's.
    EXPECT_EQ(asset->FindBinding(byPath, found), 0);
    EXPECT_EQ(found, asset->FindAction("Down"));

    // Groups in a mask are separated by semicolons and one match is enough. Both bindings match
    // here, and the first one in the asset wins.
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Touch;New control scheme"), found), 0);
    EXPECT_EQ(found, asset->FindAction("Position"));

    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Gamepad"), found), -1);
    // A failed search also clears the output, which still held Position from the search before.
    EXPECT_EQ(found, nullptr);
}

// A minimal well-formed definition with `actions` and `bindings` spliced in.
std::string Definition(const std::string& actions, const std::string& bindings) {
    // Both arguments land inside list brackets unchanged, so several elements need their own
    // commas, as in PRESS + ", " + PRESS.
    return R"({"name": "T", "maps": [{"name": "M", "actions": [)" + actions + R"(], "bindings": [)" +
           bindings + "]}]}";
}

// The bindings below refer to their actions by the names "P" and "D", so each must be paired with
// the matching action to drive it.
const std::string POSITION = R"({"name": "P", "type": "Value", "expectedControlType": "Vector2"})";
const std::string PRESS = R"({"name": "D", "type": "Button", "expectedControlType": "Button"})";
const std::string BIND_POSITION = R"({"path": "<Pointer>/position", "action": "P"})";
const std::string BIND_PRESS = R"({"path": "<Pointer>/press", "action": "D"})";

TEST_F(InputDefinition, AFaultyDefinitionIsLoggedAndKeepsWhatIsSound) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged; // fragment of the one expected line
        size_t maps;
        size_t actions;
        // Counts the bindings the asset keeps, including those that drive nothing: one that names
        // the unknown action "Q" gives 1 here and 0 in drivingBindings.
        size_t bindings;
        size_t drivingBindings; // bindings that reached their action
        // One fault usually gives one line; the action whose name is the number 7 gives two.
        size_t lines;           // log lines
    } cases[] = {
        {"empty text", "", "not valid JSON", 0, 0, 0, 0, 1},
        {"cut short", Definition(POSITION, BIND_POSITION).substr(0, 40), "not valid JSON", 0, 0, 0, 0, 1},
        {"a list, not an object", "[]", "not a JSON object", 0, 0, 0, 0, 1},
        {"no maps", R"({"name": "T"})", "definition \"T\": no \"maps\"", 0, 0, 0, 0, 1},
        {"maps not a list", R"({"name": "T", "maps": 3})", "\"maps\" is not a list", 0, 0, 0, 0, 1},
        {"map without a name", R"({"maps": [{"actions": []}]})",
         "definition \"(unnamed)\": map #1: has no name", 0, 0, 0, 0, 1},
        {"second map of the same name", R"({"maps": [{"name": "M"}, {"name": "M"}]})",
         "a second map named \"M\"", 1, 0, 0, 0, 1},
        {"action without a name", Definition(R"({"type": "Value"}, )" + PRESS, BIND_PRESS),
         "map \"M\": action #1: has no name", 1, 1, 1, 1, 1},
        {"action name not a string", Definition(R"({"name": 7}, )" + PRESS, BIND_PRESS),
         "\"name\" is not a string", 1, 1, 1, 1, 2},
        {"second action of the same name", Definition(PRESS + ", " + PRESS, BIND_PRESS),
         "a second action named \"D\"", 1, 1, 1, 1, 1},
        {"unsupported action type", Definition(R"({"name": "P", "type": "PassThrough"})", BIND_POSITION),
         "type \"PassThrough\" is not supported", 1, 1, 1, 1, 1},
        {"processors", Definition(R"j({"name": "P", "processors": "ScaleVector2(x=2)"})j", BIND_POSITION),
         "processors \"ScaleVector2(x=2)\" are not supported", 1, 1, 1, 1, 1},
        {"initial check not a boolean",
         Definition(R"({"name": "P", "initialStateCheck": "yes"})", BIND_POSITION),
         "\"initialStateCheck\" is not true or false", 1, 1, 1, 1, 1},
        {"binding to an unknown action",
         Definition(POSITION, R"({"path": "<Pointer>/position", "action": "Q"})"),
         "names no action of the map (\"Q\")", 1, 1, 1, 0, 1},
        {"path of another device", Definition(PRESS, R"({"path": "<Gamepad>/buttonSouth", "action": "D"})"),
         "binding \"<Gamepad>/buttonSouth\": no pointer control has this path", 1, 1, 1, 0, 1},
        {"control of the wrong type", Definition(POSITION, R"({"path": "<Pointer>/press", "action": "P"})"),
         "gives a Button but action \"P\" expects Vector2", 1, 1, 1, 0, 1},
        {"composite", Definition(POSITION, R"({"path": "2DVector", "action": "P", "isComposite": true})"),
         "composite bindings are not supported", 1, 1, 1, 0, 1},
        {"binding interactions",
         Definition(PRESS, R"({"path": "<Mouse>/leftButton", "action": "D", "interactions": "Tap"})"),
         "interactions and processors of a binding are not supported", 1, 1, 1, 1, 1},
        {"binding not an object", Definition(PRESS, "5, " + BIND_PRESS), "binding #1: not an object", 1, 1, 1,
         1, 1},
        {"scheme device without a path",
         R"({"name": "T", "maps": [], "controlSchemes": [{"name": "S", "devices": [{"isOptional": true}]}]})",
         "control scheme \"S\": device #1: has no device path", 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps the line count from including earlier cases.
        LogCapture log;
        auto asset = Parse(c.text);
        // Even empty text must give an asset. This is an ASSERT because the checks below
        // dereference it.
        ASSERT_NE(asset, nullptr) << c.name;
        EXPECT_EQ(log.Lines().size(), c.lines) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_TRUE(log.Contains("[input]")) << c.name;
        EXPECT_EQ(asset->ActionMaps().size(), c.maps) << c.name;
        EXPECT_EQ(asset->Actions().size(), c.actions) << c.name;
        EXPECT_EQ(asset->Bindings().size(), c.bindings) << c.name;
        // Summed over the actions' own lists, where a binding that was rejected or names no action
        // does not appear.
        size_t driving = 0;
        for (InputAction* a : asset->Actions())
            driving += a->Bindings().size();
        EXPECT_EQ(driving, c.drivingBindings) << c.name;
    }
}

TEST_F(InputDefinition, PressInteractionsTakeAValidPressPointOrKeepTheDefault) {
    struct Case {
        const char* interactions;
        // The valid range is above 0 and up to 1 inclusive, so 1 is taken while 0 and 1.5 fall
        // back to 0.5. An unsupported interaction does not spoil a Press beside it: the Hold case
        // still gets 0.3.
        float pressPoint;
        const char* logged; // none: nothing logged
    } cases[] = {
        {"Press(pressPoint=0.1)", 0.1f, nullptr},
        {"Press", 0.5f, nullptr},
        {"Press(pressPoint=1)", 1.0f, nullptr},
        {" Press( pressPoint = 0.25 , behavior = 0 ) ", 0.25f, nullptr},
        {"Press(pressPoint=0)", 0.5f, "pressPoint \"0\" is not a number above 0 and at most 1"},
        {"Press(pressPoint=1.5)", 0.5f, "pressPoint \"1.5\""},
        {"Press(pressPoint=abc)", 0.5f, "pressPoint \"abc\""},
        {"Press(pressPoint=0.1", 0.5f, "is not closed"},
        {"Press(behavior=2)", 0.5f, "only the press behaviour"},
        {"Press(duration=1)", 0.5f, "parameter \"duration=1\" is not known"},
        {"Hold(duration=0.4),Press(pressPoint=0.3)", 0.3f,
         "interaction \"Hold(duration=0.4)\" is not supported"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The interactions text is placed inside a JSON string as it stands, so a case must not
        // contain quotes or backslashes that would need escaping.
        auto asset = Parse(Definition(R"({"name": "D", "type": "Button", "interactions": ")" +
                                          std::string(c.interactions) + "\"}",
                                      BIND_PRESS));
        // Stops the test here on failure, because the next line indexes the first action.
        ASSERT_EQ(asset->Actions().size(), 1u) << c.interactions;
        EXPECT_FLOAT_EQ(asset->Actions()[0]->PressPoint(), c.pressPoint) << c.interactions;
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << c.interactions;
        else
            EXPECT_TRUE(log.Lines().empty()) << c.interactions << ": " << log.Lines()[0];
    }
}

} // namespace
} // namespace dh
