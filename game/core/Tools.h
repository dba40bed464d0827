#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/random/Random.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <string>
#include <type_traits>
#include <vector>

namespace dh {

class Component;
class SceneNode;

// The text form of a value, by which the exclusion pick tells elements apart. A scene
// object's form is its name and its type, so two distinct objects with the same name
// and type have the same form; a null object reads "null".
std::string TextForm(const std::string& value);
std::string TextForm(Vec2 value);
std::string TextForm(Vec3 value);
std::string TextForm(const Template& value);
std::string TextForm(const SceneNode* value);
std::string TextForm(const Component* value);
template <class T>
requires std::is_arithmetic_v<T> std::string TextForm(T value) {
    return std::to_string(value);
}
template <class T> std::string TextForm(const Ref<T>& value) {
    return TextForm(value.Get());
}

// Random picks from lists and random orientations, all drawn from the engine's one generator.
struct Tools {
    // A uniform pick; the element type's default (none, 0, the zero vector) for an empty list.
    template <class T> static T RandomFromLis(const std::vector<T>& list) {
        if (list.empty())
            return T{};
        return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }

    // A uniform pick among the elements whose text form differs from `excluded`'s. A
    // one-element list is returned as it is, so a lone choice is never refused; when
    // nothing is left the result is the default.
    template <class T> static T RandomFromLis(const std::vector<T>& list, const T& excluded) {
        if (list.size() <= 1)
            return RandomFromLis(list);
        std::string excludedForm = TextForm(excluded);
        std::vector<T> left;
        for (const T& element : list)
            if (TextForm(element) != excludedForm)
                left.push_back(element);
        return RandomFromLis(left);
    }

    // A unit direction from three uniform draws in [-0.5, 0.5]; it favours the cube's
    // diagonals. The zero vector when the draw is too short to normalise.
    static Vec3 RandomVector3();
    // Three uniform Euler angles in [0, 360] degrees, drawn x, then y, then z.
    static Quat RandomRotation();
};

} // namespace dh
