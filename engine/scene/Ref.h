#pragma once

#include "engine/scene/Object.h"

#include <memory>
#include <type_traits>

namespace dh {

// Weak reference to a scene object: reads as none once the object has been freed,
// which happens at the end of the frame in which it was destroyed, never earlier.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object) {
        if (object)
            life = static_cast<const Object*>(object)->LifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    T* Get() const { return (life && life->alive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Two refs are equal when they name the same live object, or are both none.
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() {
        life.reset();
        ptr = nullptr;
    }

private:
    std::shared_ptr<Liveness> life;
    T* ptr = nullptr;
};

} // namespace dh
