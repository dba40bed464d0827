#pragma once

#include <string>

namespace dh {

// One binding of an action to a control, as the definition gives it. Also used as a
// mask: its non-empty fields are what a binding has to match (see InputActionAsset).
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;         // "<Pointer>/position", "<Mouse>/leftButton", ...
    std::string interactions; // read but not applied: bindings use their action's
    std::string processors;   // read but not applied
    std::string groups;       // binding groups, separated by ';'
    std::string action;       // name of the action in the same map
    bool isComposite = false; // composites are read but never bound
    bool isPartOfComposite = false;

    // A mask that keeps the bindings of one group (a control scheme's binding group).
    static InputBinding MaskByGroup(std::string group) {
        InputBinding mask;
        mask.groups = std::move(group);
        return mask;
    }
};

} // namespace dh
