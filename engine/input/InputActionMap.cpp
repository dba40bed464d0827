/*
 * Finds a map's actions, switches them on and off together, and decides whether a binding counts
 * under the filters held by the asset. The `asset` pointer must be set before Disable or
 * BindingActive runs, as both read it unchecked.
 */
#include "engine/input/InputActionMap.h"

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace dh {

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool required) const {
    for (const auto& a : actions)
        if (a->Name() == nameOrId || (!a->Id().empty() && a->Id() == nameOrId))
            return a.get();
    if (required)
        LogTagged("input", "definition \"" + asset->Name() + "\": map \"" + name + "\" has no action \"" +
                               std::string(nameOrId) + "\"");
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& a : actions)
        a->Enable();
}

void InputActionMap::Disable() {
    // Disabling an action can end in the asset's destruction, which frees this map too, so a local
    // copy keeps the flag readable.
    std::shared_ptr<bool> life = asset->alive;
    for (const auto& a : actions) {
        a->Disable();
        if (!*life)
            return;
    }
}

bool InputActionMap::Enabled() const {
    return std::any_of(actions.begin(), actions.end(), [](const auto& a) { return a->Enabled(); });
}

bool InputActionMap::BindingActive(size_t index) const {
    if (asset->bindingMask && !InputActionAsset::MatchesMask(bindings[index], *asset->bindingMask))
        return false;
    // A list that is set but empty rejects every binding, as does an asset without a system.
    if (asset->devices) {
        const Pointer* mine = asset->system ? &asset->system->GetPointer() : nullptr;
        const auto& list = *asset->devices;
        if (!mine || std::find(list.begin(), list.end(), mine) == list.end())
            return false;
    }
    return true;
}

} // namespace dh
