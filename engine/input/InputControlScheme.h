#pragma once

#include <string>
#include <vector>

namespace dh {

// A device a control scheme asks for.
struct InputDeviceRequirement {
    std::string devicePath; // "<Mouse>", "<Touchscreen>"
    bool isOptional = false;
    bool isOR = false;
};

// A named set of bindings (those in its binding group) and the devices they need.
struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<InputDeviceRequirement> devices; // in definition order
};

} // namespace dh
