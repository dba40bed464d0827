#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dh {

// Base of the scene-wide managers: each manager class T has one static slot through
// which the others reach it. The slot is a weak reference, so once the registered
// object has been freed (at the end of the frame it was destroyed in, or by a scene
// reload) it reads as none without anyone clearing it.
template <class T> class SingletonMono : public Component {
public:
    // The registered instance of T, or none.
    static T* Instance() { return instance.Get(); }
    static void SetInstance(T* value) { instance = Ref<T>(value); }

    // First start-up phase: the object that registers last wins the slot. Managers
    // with first-phase work of their own call this first.
    void OnCreate() override { SetInstance(static_cast<T*>(this)); }

private:
    static inline Ref<T> instance;
};

} // namespace dh
