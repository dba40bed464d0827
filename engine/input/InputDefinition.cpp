// Reading an action definition: every fault is logged and skipped, so a damaged
// text still gives whatever parts of it are sound.

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace dh {

namespace {

using JsonValue = nlohmann::ordered_json;

struct PathEntry {
    std::string_view path;
    PointerControl control;
};

// The one pointer answers for the mouse and the primary touch alike.
constexpr PathEntry PATHS[] = {
    {"<Pointer>/position", PointerControl::Position},
    {"<Pointer>/press", PointerControl::Press},
    {"<Mouse>/position", PointerControl::Position},
    {"<Mouse>/press", PointerControl::Press},
    {"<Mouse>/leftButton", PointerControl::Press},
    {"<Touchscreen>/position", PointerControl::Position},
    {"<Touchscreen>/press", PointerControl::Press},
    {"<Touchscreen>/primaryTouch/position", PointerControl::Position},
    {"<Touchscreen>/primaryTouch/press", PointerControl::Press},
};

// Compares the whole path exactly, so a different letter case or a trailing blank gives no
// control.
std::optional<PointerControl> ResolvePath(std::string_view path) {
    for (const PathEntry& e : PATHS)
        if (e.path == path)
            return e.control;
    return std::nullopt;
}

const char* ControlTypeName(PointerControl c) {
    return c == PointerControl::Position ? "Vector2" : "Button";
}

// An action that names no expected control takes either.
bool Fits(const std::string& expected, PointerControl c) {
    if (expected.empty())
        return true;
    if (c == PointerControl::Position)
        return expected == "Vector2";
    // A press also serves an action that expects an "Axis", but a position serves only "Vector2".
    return expected == "Button" || expected == "Axis";
}

// Strips blanks and tabs only and returns a view into the same text. Line breaks stay.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Splits at commas outside parentheses: "Press(pressPoint=0.1,behavior=0),Hold".
std::vector<std::string_view> SplitTopLevel(std::string_view s) {
    std::vector<std::string_view> out;
    int depth = 0;
    size_t start = 0;
    // Runs one step past the end so that the last item is stored by the same branch as the others.
    // In the example above, the comma at 20 is inside the parentheses and does not split, the one
    // at 32 does, and "Hold" is stored at i = 37.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || (s[i] == ',' && depth == 0)) {
            std::string_view part = Trim(s.substr(start, i - start));
            if (!part.empty())
                out.push_back(part);
            start = i + 1;
        } else if (s[i] == '(') {
            ++depth;
        } else if (s[i] == ')') {
            --depth;
        }
    }
    return out;
}

} // namespace

// Fills an asset that already exists, writing straight into its private fields. Run reads the
// name, then the maps, then the control schemes. Each Parse method builds its element locally and
// stores it only once it is known to be usable, so a skipped element leaves nothing behind.
class InputActionAsset::Parser {
public:
    explicit Parser(InputActionAsset& a) : asset(a) {}

    void Run(std::string_view text) {
        // The last argument turns exceptions off, so bad text comes back as a discarded value that
        // is tested next.
        JsonValue root = JsonValue::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded()) {
            Fault("", "the text is not valid JSON; no actions");
            return;
        }
        if (!root.is_object()) {
            Fault("", "the text is not a JSON object; no actions");
            return;
        }
        // Read before anything else because Fault puts the asset's name in each message. Until it
        // is set, messages say "(unnamed)".
        ReadString(root, "name", asset.name, "");
        // Array has already logged a "maps" of the wrong type, so the fault below is kept for a
        // key that is absent. Control schemes are read in either case.
        if (const JsonValue* maps = Array(root, "maps", ""))
            for (size_t i = 0; i < maps->size(); ++i)
                ParseMap((*maps)[i], i);
        else if (!root.contains("maps"))
            Fault("", "no \"maps\"; no actions");
        if (const JsonValue* schemes = Array(root, "controlSchemes", ""))
            for (size_t i = 0; i < schemes->size(); ++i)
                ParseScheme((*schemes)[i], i);
    }

private:
    void Fault(const std::string& where, const std::string& what) const {
        std::string shown = asset.name.empty() ? "(unnamed)" : asset.name;
        LogTagged("input", "definition \"" + shown + "\": " + (where.empty() ? "" : where + ": ") + what);
    }

    // An absent key keeps the default silently; a present one of the wrong type is a fault.
    bool ReadString(const JsonValue& obj, const char* key, std::string& out, const std::string& where) const {
        auto it = obj.find(key);
        // A null counts as absent. `out` is written only when the result is true, so callers can
        // rely on their default after a false.
        if (it == obj.end() || it->is_null())
            return false;
        if (!it->is_string()) {
            Fault(where, std::string("\"") + key + "\" is not a string; ignored");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    void ReadBool(const JsonValue& obj, const char* key, bool& out, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null())
            return;
        if (!it->is_boolean()) {
            Fault(where, std::string("\"") + key + "\" is not true or false; ignored");
            return;
        }
        out = it->get<bool>();
    }

    // Gives a pointer into `obj`, valid only while the parsed text's root lives. Null means
    // absent, null or of the wrong type, and only the last is logged.
    const JsonValue* Array(const JsonValue& obj, const char* key, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null())
            return nullptr;
        if (!it->is_array()) {
            Fault(where, std::string("\"") + key + "\" is not a list; ignored");
            return nullptr;
        }
        return &*it;
    }

    void ParseMap(const JsonValue& j, size_t index) {
        std::string where = "map #" + std::to_string(index + 1);
        if (!j.is_object()) {
            Fault(where, "not an object; skipped");
            return;
        }
        // The constructor is private to the map's friends, so std::make_unique could not call it.
        auto map = std::unique_ptr<InputActionMap>(new InputActionMap());
        map->asset = &asset;
        // A name is required, since lookups and messages depend on it. An empty string is refused
        // like a missing one.
        if (!ReadString(j, "name", map->name, where) || map->name.empty()) {
            Fault(where, "has no name; skipped");
            return;
        }
        // Only maps already stored are searched, so of two maps with the same name the first
        // stays.
        if (asset.FindActionMap(map->name)) {
            Fault(where, "a second map named \"" + map->name + "\"; skipped");
            return;
        }
        where = "map \"" + map->name + "\"";
        ReadString(j, "id", map->id, where);
        // Actions come before bindings whatever their order in the text, because Resolve has to
        // find a binding's action in the map.
        if (const JsonValue* actions = Array(j, "actions", where))
            for (size_t i = 0; i < actions->size(); ++i)
                ParseAction(*map, (*actions)[i], i, where);
        if (const JsonValue* bindings = Array(j, "bindings", where))
            for (size_t i = 0; i < bindings->size(); ++i)
                ParseBinding(*map, (*bindings)[i], i, where);
        // Only the pointer moves. The map keeps its address, so the `map` pointers its actions
        // hold stay valid, also when the vector grows.
        asset.maps.push_back(std::move(map));
    }

    void ParseAction(InputActionMap& map, const JsonValue& j, size_t index, const std::string& mapWhere) {
        std::string where = mapWhere + ": action #" + std::to_string(index + 1);
        if (!j.is_object()) {
            Fault(where, "not an object; skipped");
            return;
        }
        auto action = std::unique_ptr<InputAction>(new InputAction());
        // The address stays good because maps live on the heap and are never copied.
        action->map = &map;
        if (!ReadString(j, "name", action->name, where) || action->name.empty()) {
            Fault(where, "has no name; skipped");
            return;
        }
        // The first action of a name wins. The search sees only actions of this map, so two maps
        // may each have a "Down".
        if (map.FindAction(action->name)) {
            Fault(where, "a second action named \"" + action->name + "\"; skipped");
            return;
        }
        where = "action \"" + map.name + "/" + action->name + "\"";
        std::string type;
        // "Value", a missing type and an unsupported one all leave the type the action was
        // constructed with. Only the unsupported one is logged.
        if (ReadString(j, "type", type, where)) {
            if (type == "Button")
                action->type = InputActionType::Button;
            else if (type != "Value")
                Fault(where, "type \"" + type + "\" is not supported; read as \"Value\"");
        }
        ReadString(j, "id", action->id, where);
        ReadString(j, "expectedControlType", action->expectedControlType, where);
        ReadString(j, "processors", action->processors, where);
        // The text stays stored in the action even though it is reported as ignored.
        if (!action->processors.empty())
            Fault(where, "processors \"" + action->processors + "\" are not supported; ignored");
        ReadString(j, "interactions", action->interactions, where);
        ParseInteractions(*action, where);
        ReadBool(j, "initialStateCheck", action->initialStateCheck, where);
        map.actions.push_back(std::move(action));
    }

    // Turns the stored interaction text into the press flag and press point. Each bad item or
    // parameter is logged and passed over, and the rest still count.
    void ParseInteractions(InputAction& a, const std::string& where) const {
        for (std::string_view item : SplitTopLevel(a.interactions)) {
            size_t open = item.find('(');
            std::string_view kind = Trim(item.substr(0, open));
            std::string_view params;
            if (open != std::string_view::npos) {
                // SplitTopLevel drops empty items, so back() is valid. An unclosed parenthesis
                // swallows the commas after it: "Press(pressPoint=0.1,Hold" arrives as one item
                // and is refused here.
                if (item.back() != ')') {
                    Fault(where, "interaction \"" + std::string(item) + "\" is not closed; ignored");
                    continue;
                }
                // Takes what lies between the outer parentheses. "Press(pressPoint=0.1)" has 21
                // characters with `open` at 5, so 14 are taken from 6 on. The check above ensures
                // a closing character after `open`, so the length cannot go below zero.
                params = item.substr(open + 1, item.size() - open - 2);
            }
            if (kind != "Press") {
                Fault(where, "interaction \"" + std::string(item) + "\" is not supported; ignored");
                continue;
            }
            // Set before the parameters are read, so a plain "Press" or one with a bad pressPoint
            // still counts as a press interaction.
            a.pressInteraction = true;
            for (std::string_view param : SplitTopLevel(params)) {
                // Without "=" the whole parameter becomes the key and the value is empty.
                size_t eq = param.find('=');
                std::string_view key = Trim(param.substr(0, eq));
                std::string_view val =
                    eq == std::string_view::npos ? std::string_view{} : Trim(param.substr(eq + 1));
                if (key == "pressPoint") {
                    std::optional<float> v = ParseFloat(val);
                    // 0.1 and 1 are accepted, 0 and 1.5 are not. NaN fails both comparisons and is
                    // refused as well.
                    if (v && *v > 0.0f && *v <= 1.0f)
                        a.pressPoint = *v;
                    else
                        Fault(where, "pressPoint \"" + std::string(val) +
                                         "\" is not a number above 0 and at most 1; " +
                                         "the default is kept");
                } else if (key == "behavior") {
                    // Compared as text, so "0.0" is logged too. The message changes nothing in the
                    // action.
                    if (val != "0")
                        Fault(where, "only the press behaviour (behavior=0) is supported; it is used");
                } else {
                    Fault(where,
                          "interaction parameter \"" + std::string(param) + "\" is not known; ignored");
                }
            }
        }
    }

    // Stores every binding that is an object, also one that drives nothing, so Bindings() shows
    // the definition as read.
    void ParseBinding(InputActionMap& map, const JsonValue& j, size_t index, const std::string& mapWhere) {
        std::string where = mapWhere + ": binding #" + std::to_string(index + 1);
        if (!j.is_object()) {
            Fault(where, "not an object; skipped");
            return;
        }
        InputBinding b;
        ReadString(j, "name", b.name, where);
        ReadString(j, "id", b.id, where);
        ReadString(j, "path", b.path, where);
        ReadString(j, "interactions", b.interactions, where);
        ReadString(j, "processors", b.processors, where);
        ReadString(j, "groups", b.groups, where);
        ReadString(j, "action", b.action, where);
        ReadBool(j, "isComposite", b.isComposite, where);
        ReadBool(j, "isPartOfComposite", b.isPartOfComposite, where);
        where = mapWhere + ": binding \"" + b.path + "\"";
        InputActionMap::Resolved r = Resolve(map, b, where);
        // The size before the push is the index this binding is about to get. With two bindings
        // stored, the action records 2. Pushing the binding first would make the index one too
        // high.
        if (r.action)
            r.action->bindingIndices.push_back(map.bindings.size());
        map.bindings.push_back(std::move(b));
        // Pushed together with the binding, even when empty, because FindBinding reads `resolved`
        // with the index of `bindings`.
        map.resolved.push_back(r);
    }

    // Works out what a binding drives. The checks stop at the first failure, so a binding gets one
    // reason, and the empty result has neither control nor action.
    InputActionMap::Resolved Resolve(InputActionMap& map, const InputBinding& b,
                                     const std::string& where) const {
        if (b.isComposite || b.isPartOfComposite) {
            Fault(where, "composite bindings are not supported; it drives nothing");
            return {};
        }
        // The lookup also accepts an action id. An empty text matches nothing, since nameless
        // actions are skipped and empty ids are not compared.
        InputAction* action = map.FindAction(b.action);
        if (!action) {
            Fault(where, "names no action of the map (\"" + b.action + "\"); it drives nothing");
            return {};
        }
        std::optional<PointerControl> control = ResolvePath(b.path);
        if (!control) {
            Fault(where, "no pointer control has this path; it drives nothing");
            return {};
        }
        // A binding to "<Mouse>/position" gives a "Vector2", so it is refused for an action that
        // expects "Button".
        if (!Fits(action->expectedControlType, *control)) {
            Fault(where, std::string("gives a ") + ControlTypeName(*control) + " but action \"" +
                             action->Name() + "\" expects " + action->expectedControlType +
                             "; it drives nothing");
            return {};
        }
        // Only a notice: the binding still drives its action, without these settings.
        if (!b.interactions.empty() || !b.processors.empty())
            Fault(where, "interactions and processors of a binding are not supported; ignored");
        return {control, action};
    }

    // Names are not checked for duplicates. FindControlSchemeIndex returns the first scheme of a
    // name, so a later one is reached only through the list.
    void ParseScheme(const JsonValue& j, size_t index) {
        std::string where = "control scheme #" + std::to_string(index + 1);
        if (!j.is_object()) {
            Fault(where, "not an object; skipped");
            return;
        }
        InputControlScheme s;
        if (!ReadString(j, "name", s.name, where) || s.name.empty()) {
            Fault(where, "has no name; skipped");
            return;
        }
        where = "control scheme \"" + s.name + "\"";
        ReadString(j, "bindingGroup", s.bindingGroup, where);
        if (const JsonValue* devices = Array(j, "devices", where))
            for (size_t i = 0; i < devices->size(); ++i) {
                const JsonValue& d = (*devices)[i];
                std::string dw = where + ": device #" + std::to_string(i + 1);
                InputDeviceRequirement req;
                // The object test must come first, as ReadString looks up a key. A bad entry drops
                // only itself, and the scheme keeps its other devices.
                if (!d.is_object() || !ReadString(d, "devicePath", req.devicePath, dw) ||
                    req.devicePath.empty()) {
                    Fault(dw, "has no device path; skipped");
                    continue;
                }
                ReadBool(d, "isOptional", req.isOptional, dw);
                ReadBool(d, "isOR", req.isOR, dw);
                s.devices.push_back(std::move(req));
            }
        asset.controlSchemes.push_back(std::move(s));
    }

    InputActionAsset& asset;
};

// The result is never null: whatever the text holds, the caller gets an asset already attached to
// `input`. Attaching happens in the constructor, before parsing, so the asset is still empty at
// that moment. The parser only borrows the asset and is gone before it is returned.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(InputSystem& input, std::string_view json) {
    auto asset = std::unique_ptr<InputActionAsset>(new InputActionAsset(input));
    Parser(*asset).Run(json);
    return asset;
}

} // namespace dh
