#pragma once

#include <functional>
#include <string>

namespace dh {

class SceneNode;

// An authored object from which copies are made: a name and a builder that fills a
// fresh root node with children, components and their authored values. The builder
// runs with start-up hooks held back, so components see their authored values in
// OnCreate. Copies are named "<name>(Clone)".
struct Template {
    std::string name;
    std::function<void(SceneNode& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace dh
