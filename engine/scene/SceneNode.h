#pragma once

#include "engine/math/Quat.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/TypeSlot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dh {

// A node of the scene graph: placement relative to its parent, ordered children,
// components, an active flag, a name, a tag and a layer.
class SceneNode : public Object {
public:
    SceneNode(Scene& scene, std::string name);
    ~SceneNode() override;

    Scene& GetScene() const { return *scene; }
    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }
    int Layer() const { return layer; } // 0 to 31
    void SetLayer(int l);

    // Placement relative to the parent.
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) {
        localPosition = p;
        MarkWorldStale();
    }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat r) {
        localRotation = r.Normalized();
        MarkWorldStale();
    }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) {
        localScale = s;
        MarkWorldStale();
    }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) {
        localRotation = Quat::Euler(e);
        MarkWorldStale();
    }

    // Placement in the world, worked out again only after this node or a parent moved.
    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 p);
    Quat Rotation() const { return World().rotation; }
    void SetRotation(Quat r);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    // Product of the scales up the chain; exact while no parent is both rotated and non-uniformly scaled.
    Vec3 LossyScale() const { return World().scale; }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    // Changes whenever the world placement is worked out again after a change at or above
    // this node: what was derived from the placement at one value still holds while it stays.
    uint64_t PlacementVersion() const { return World().version; }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    // Hierarchy.
    SceneNode* Parent() const { return parent; }
    // Moves this node under `newParent` (none: a root). With keepWorld the node keeps
    // its world placement; otherwise its local values stay and its world placement follows.
    void SetParent(SceneNode* newParent, bool keepWorld = true);
    const std::vector<std::unique_ptr<SceneNode>>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    SceneNode& Child(int index) const { return *children.at(static_cast<size_t>(index)); }
    SceneNode& CreateChild(std::string childName);
    SceneNode* FindChild(std::string_view childName) const;
    // Depth first, parent before children, this node included.
    SceneNode* FindDescendant(std::string_view nodeName);
    bool IsDescendantOf(const SceneNode& ancestor) const;
    int SiblingIndex() const;
    // Whether this node comes before `other` in scene order: depth first over the roots,
    // parent before children, siblings in order. False for the node itself.
    bool ComesBefore(const SceneNode& other) const;

    // Activation.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool on);

    // Components.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachComponent(std::move(owned));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    template <class T> T* GetComponent() const {
        const size_t slot = TypeSlot<T>();
        for (size_t i = 0; i < foundCount; ++i)
            if (found[i].slot == slot)
                return static_cast<T*>(found[i].component);
        T* first = nullptr;
        for (const auto& c : components)
            if ((first = ComponentCast<T>(c.get())))
                break;
        Remember(slot, first);
        return first;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = ComponentCast<T>(c.get()))
                out.push_back(t);
        return out;
    }
    // This node, then its descendants depth first, parent before children.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This node, then its parents upward.
    template <class T> T* GetComponentInParent() const {
        for (const SceneNode* n = this; n; n = n->parent)
            if (T* t = n->GetComponent<T>())
                return t;
        return nullptr;
    }

private:
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> component);
    void RemoveComponent(const Component& component);
    void Remember(size_t slot, Component* first) const {
        const size_t at = foundCount < found.size() ? foundCount++ : nextForgotten++ % found.size();
        found[at] = {slot, first};
    }
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy)
            return;
        for (const auto& c : components)
            if (auto* t = ComponentCast<T>(c.get()))
                out.push_back(t);
        for (const auto& child : children)
            child->CollectInChildren(out, includeInactive);
    }
    Vec3 ParentScale() const;

    struct WorldPlacement {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::One();
        uint64_t version = 0; // refreshes so far
    };
    const WorldPlacement& World() const {
        if (worldStale)
            RefreshWorld();
        return world;
    }
    void RefreshWorld() const;
    // A stale node's whole subtree is stale too, so the walk stops at one already marked.
    void MarkWorldStale() {
        if (!worldStale)
            MarkSubtreeStale();
    }
    void MarkSubtreeStale();

    Scene* scene;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();
    SceneNode* parent = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    mutable bool worldStale = true;
    mutable WorldPlacement world;
    // The answers to the last few kinds GetComponent was asked for, none included: the
    // same few are asked every frame.
    struct Found {
        size_t slot;
        Component* component; // the first of that kind, or none
    };
    mutable std::array<Found, 4> found{};
    mutable size_t foundCount = 0; // forgotten whenever a component comes or goes
    mutable size_t nextForgotten = 0;
};

bool Component::IsActiveAndEnabled() const {
    return enabled && node && node->ActiveInHierarchy();
}
template <class T> T* Component::GetComponent() const {
    return node->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return node->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return node->GetComponentInParent<T>();
}

} // namespace dh
