#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace dh {

// dynamic_cast<T*> for what is asked of many components every frame. Whether a class is
// a T never changes, so the answer is remembered per class: a dynamic_cast that fails
// compares type names, character by character, at every step up the class chain.
template <class T> T* ComponentCast(Component* c) {
    static_assert(std::is_base_of_v<Component, T>);
    if (!c)
        return nullptr;
    struct Answer {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    // A few classes at a time; two that share an entry take turns in it.
    thread_local std::array<Answer, 32> answers;
    const std::type_info* type = &typeid(*c);
    Answer& a = answers[(reinterpret_cast<std::uintptr_t>(type) / alignof(std::type_info)) % answers.size()];
    if (a.type != type)
        a = {type, dynamic_cast<T*>(c) != nullptr};
    return a.is ? static_cast<T*>(c) : nullptr;
}

template <class T> const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

} // namespace dh
