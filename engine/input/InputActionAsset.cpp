/*
 * Holds the maps of a definition and passes input on to their actions. The constructor attaches
 * the asset to the input system and the destructor detaches it. Deliver, RunInitialChecks, Disable
 * and a change of mask or device list go through ForEachAction, which stops once a callback has
 * destroyed the asset. Lookups walk the maps in stored order, so the first match wins. The mask
 * and device list are kept here but applied by the maps, which use MatchesMask to judge a binding.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace dh {

namespace {

// The views point into the caller's text, which must outlive the result. Empty parts are dropped
// but blanks are kept: "A;;B" gives "A" and "B", while "A; B" gives "A" and " B".
std::vector<std::string_view> SplitGroups(std::string_view groups) {
    std::vector<std::string_view> out;
    while (!groups.empty()) {
        size_t cut = groups.find(';');
        std::string_view part = groups.substr(0, cut);
        if (!part.empty())
            out.push_back(part);
        if (cut == std::string_view::npos)
            break;
        groups.remove_prefix(cut + 1);
    }
    return out;
}

} // namespace

InputActionAsset::InputActionAsset(InputSystem& input) : system(&input) {
    input.Attach(*this);
}

// The flag is cleared before the members go, so a loop over actions still running further up the
// stack sees it and returns without touching the freed maps.
InputActionAsset::~InputActionAsset() {
    *alive = false;
    if (system)
        system->Detach(*this);
}

template <class F> void InputActionAsset::ForEachAction(F fn) {
    std::shared_ptr<bool> life = alive;
    for (const auto& m : maps)
        for (const auto& a : m->actions) {
            // The callback may delete this asset, and with it `maps` and `a`. Only the local
            // `life` is then still valid, so it is read before either loop advances.
            fn(*a);
            if (!*life)
                return;
        }
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps)
        for (const auto& a : m->actions)
            out.push_back(a.get());
    return out;
}

std::vector<const InputBinding*> InputActionAsset::Bindings() const {
    std::vector<const InputBinding*> out;
    for (const auto& m : maps)
        for (const auto& b : m->bindings)
            out.push_back(&b);
    return out;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool required) const {
    for (const auto& m : maps)
        if (m->Name() == nameOrId || (!m->Id().empty() && m->Id() == nameOrId))
            return m.get();
    if (required)
        LogTagged("input", "definition \"" + name + "\" has no action map \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool required) const {
    size_t slash = nameOrId.find('/');
    // Only the first slash splits: "Game/Down" looks for "Down" in map "Game". Text with a slash
    // is not tried as a bare name or id afterwards.
    if (slash != std::string_view::npos) {
        std::string_view mapName = nameOrId.substr(0, slash);
        InputActionMap* m = FindActionMap(mapName, required);
        return m ? m->FindAction(nameOrId.substr(slash + 1), required) : nullptr;
    }
    for (const auto& m : maps)
        if (InputAction* a = m->FindAction(nameOrId))
            return a;
    if (required)
        LogTagged("input", "definition \"" + name + "\" has no action \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view schemeName) const {
    for (size_t i = 0; i < controlSchemes.size(); ++i)
        if (controlSchemes[i].name == schemeName)
            return static_cast<int>(i);
    return -1;
}

bool InputActionAsset::Contains(const InputAction& action) const {
    for (const auto& m : maps)
        for (const auto& a : m->actions)
            if (a.get() == &action)
                return true;
    return false;
}

bool InputActionAsset::MatchesMask(const InputBinding& binding, const InputBinding& mask) {
    if (!mask.name.empty() && mask.name != binding.name)
        return false;
    if (!mask.id.empty() && mask.id != binding.id)
        return false;
    if (!mask.path.empty() && mask.path != binding.path)
        return false;
    if (!mask.action.empty() && mask.action != binding.action)
        return false;
    // One shared group is enough: a mask of "Touch;Pen" accepts a binding in "Touch;Mouse". A
    // binding without groups fails a mask that names one.
    if (!mask.groups.empty()) {
        std::vector<std::string_view> have = SplitGroups(binding.groups);
        std::vector<std::string_view> want = SplitGroups(mask.groups);
        bool shared = std::any_of(want.begin(), want.end(), [&](std::string_view g) {
            return std::find(have.begin(), have.end(), g) != have.end();
        });
        if (!shared)
            return false;
    }
    return true;
}

int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    for (const auto& m : maps)
        for (size_t i = 0; i < m->bindings.size(); ++i) {
            InputAction* owner = m->resolved[i].action;
            if (!owner || !MatchesMask(m->bindings[i], mask))
                continue;
            // The parser lists a binding's map index in its action, so the search finds it. If an
            // action owns map bindings 0 and 2, a match at 2 returns 1.
            auto& list = owner->bindingIndices;
            action = owner;
            return static_cast<int>(std::find(list.begin(), list.end(), i) - list.begin());
        }
    return -1;
}

void InputActionAsset::Enable() {
    for (const auto& m : maps)
        m->Enable();
}

void InputActionAsset::Disable() {
    ForEachAction([](InputAction& a) { a.Disable(); });
}

bool InputActionAsset::Enabled() const {
    return std::any_of(maps.begin(), maps.end(), [](const auto& m) { return m->Enabled(); });
}

void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    // Stored before the actions are told, so their check runs with the new mask in place.
    bindingMask = std::move(mask);
    AfterBindingFilterChanged();
}

void InputActionAsset::SetDevices(std::optional<std::vector<const Pointer*>> list) {
    devices = std::move(list);
    AfterBindingFilterChanged();
}

void InputActionAsset::AfterBindingFilterChanged() {
    ForEachAction([](InputAction& a) { a.CancelIfUnbound(); });
}

void InputActionAsset::RunInitialChecks(const Pointer& pointer) {
    ForEachAction([&](InputAction& a) { a.RunInitialCheck(pointer); });
}

void InputActionAsset::Deliver(PointerControl control, const Pointer& pointer) {
    ForEachAction([&](InputAction& a) { a.OnControlChanged(control, pointer); });
}

} // namespace dh
