#pragma once

#include "engine/scene/Object.h"

#include <functional>
#include <string_view>

namespace dh {

class Collider;
class Scene;
class SceneNode;

// Behaviour attached to a scene node. Override the hooks you need; the scene calls
// them in the frame order of the engine (see Scene).
class Component : public Object {
public:
    SceneNode& Node() const { return *node; }
    Scene& GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    // Enabled and its node active in the hierarchy (defined with SceneNode, to inline).
    inline bool IsActiveAndEnabled() const;

    // Calls `fn` after `delaySeconds` of game time; dropped if this component is destroyed first.
    void Invoke(std::function<void()> fn, float delaySeconds);
    void CancelInvokes();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // First start-up phase: runs once, when the component first becomes active.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    // Second start-up phase: runs once, before the component's first update.
    virtual void OnStart() {}
    // Left as they are, these tell the scene to stop calling them.
    virtual void OnUpdate() { updates = false; }
    virtual void OnLateUpdate() { lateUpdates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // An animation event of a clip playing on this node's animator ("Chop").
    virtual void OnAnimationEvent(std::string_view) {}
    // After the animator has posed the model this frame; set IK goals here.
    virtual void OnIK(int) {}

private:
    friend class Scene;
    friend class SceneNode;
    SceneNode* node = nullptr;
    bool enabled = true;
    bool created = false;
    bool enableDelivered = false;
    bool started = false;
    bool awaitingConstruction = false;
    bool updates = true;
    bool lateUpdates = true;
    size_t updateIndex = 0; // in the scene's update list while it updates at all
};

} // namespace dh
