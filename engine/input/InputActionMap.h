#pragma once

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

class InputActionAsset;

// A named group of actions and the bindings that drive them.
class InputActionMap {
public:
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name; }
    const std::string& Id() const { return id; }
    InputActionAsset& Asset() const { return *asset; }
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions; }
    // Every binding of the definition, in its order, also those that drive nothing.
    const std::vector<InputBinding>& Bindings() const { return bindings; }

    // By exact name or id. Missing and `required`: logged, naming it.
    InputAction* FindAction(std::string_view nameOrId, bool required = false) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool Enabled() const;

private:
    friend class InputActionAsset;
    friend class InputAction;

    struct Resolved {
        std::optional<PointerControl> control; // none: the binding drives nothing
        InputAction* action = nullptr;
    };

    InputActionMap() = default;
    // In use under the asset's binding mask and device list.
    bool BindingActive(size_t index) const;

    InputActionAsset* asset = nullptr;
    std::string name;
    std::string id;
    std::vector<std::unique_ptr<InputAction>> actions;
    std::vector<InputBinding> bindings;
    std::vector<Resolved> resolved; // one per binding
};

} // namespace dh
