/*
 * Builds the text forms that list picks compare, and random directions and rotations. Vector forms
 * join their components' forms, which std::to_string rounds to six decimals, so 0.1234561 and
 * 0.1234564 read alike.
 */
#include "game/core/Tools.h"

#include "engine/scene/SceneNode.h"

#include <typeinfo>

namespace dh {

std::string TextForm(const std::string& value) {
    return value;
}

std::string TextForm(Vec2 value) {
    return std::string("(") + TextForm(value.x) + ", " + TextForm(value.y) + ")";
}

std::string TextForm(Vec3 value) {
    return std::string("(") + TextForm(value.x) + ", " + TextForm(value.y) + ", " + TextForm(value.z) + ")";
}

std::string TextForm(const Template& value) {
    return value.name + " (Template)";
}

std::string TextForm(const SceneNode* value) {
    return value ? value->Name() + " (SceneNode)" : "null";
}

// typeid of the dereferenced pointer names the object's own class, not Component.
std::string TextForm(const Component* value) {
    return value ? value->Node().Name() + " (" + typeid(*value).name() + ")" : "null";
}

Vec3 Tools::RandomVector3() {
    // Separate statements fix the order of the draws; constructor arguments could be evaluated in
    // any order.
    float x = Random::Value() - 0.5f;
    float y = Random::Value() - 0.5f;
    float z = Random::Value() - 0.5f;
    return Vec3(x, y, z).Normalized();
}

Quat Tools::RandomRotation() {
    float x = Random::Range(0.0f, 360.0f);
    float y = Random::Range(0.0f, 360.0f);
    float z = Random::Range(0.0f, 360.0f);
    return Quat::Euler(x, y, z);
}

} // namespace dh
