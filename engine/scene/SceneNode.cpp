/*
 * Keeps a tree in which nodes own their children and components, and works out world placement on
 * demand. Setters change only local values and mark the subtree stale; the next read of a world
 * value refreshes the node from its parent's. Reparenting and activation both end in
 * UpdateActiveInHierarchy, which settles the flags of the whole subtree first and then has the
 * scene deliver the hooks. Code that adds or removes components must also reset the small lookup
 * memory used by GetComponent.
 */
#include "engine/scene/SceneNode.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace dh {

SceneNode::SceneNode(Scene& s, std::string n) : scene(&s), name(std::move(n)) {}

SceneNode::~SceneNode() {
    // Children and components go first so that their Refs die with this node.
    children.clear();
    components.clear();
}

void SceneNode::SetLayer(int l) {
    if (l < 0 || l > 31) {
        LogTagged("scene", "layer " + std::to_string(l) + " out of range 0..31 on " + name);
        return;
    }
    layer = l;
}

Vec3 SceneNode::ParentScale() const {
    return parent ? parent->LossyScale() : Vec3::One();
}

// Asking the parent for World() refreshes stale ancestors first, so one read brings the whole
// chain up to date. Under an unrotated parent at x = 10 with scale 2, a local x of 1 lands at 10 +
// 2 * 1 = 12.
void SceneNode::RefreshWorld() const {
    if (parent) {
        const WorldPlacement& up = parent->World();
        world.position = up.position + up.rotation * Vec3::Scale(up.scale, localPosition);
        world.rotation = (up.rotation * localRotation).Normalized();
        world.scale = Vec3::Scale(up.scale, localScale);
    } else {
        world.position = localPosition;
        world.rotation = localRotation;
        world.scale = localScale;
    }
    ++world.version;
    worldStale = false;
}

// Goes on to the children even if this node is already stale; below it, MarkWorldStale stops at
// branches that are marked.
void SceneNode::MarkSubtreeStale() {
    worldStale = true;
    for (const auto& child : children)
        child->MarkWorldStale();
}

void SceneNode::SetPosition(Vec3 p) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void SceneNode::SetRotation(Quat r) {
    // World rotation is parent * local, so the parent's inverse goes on the left. With a parent
    // turned 90 degrees about Y, a wanted 120 about Y is stored as 30.
    localRotation = parent ? (parent->Rotation().Inverse() * r).Normalized() : r.Normalized();
    MarkWorldStale();
}

Vec3 SceneNode::TransformPoint(Vec3 local) const {
    return Position() + Rotation() * Vec3::Scale(LossyScale(), local);
}

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
    Vec3 v = Rotation().Inverse() * (world - Position());
    Vec3 s = LossyScale();
    // An axis scaled to zero has lost its local coordinate; 0 is returned there instead of an
    // infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void SceneNode::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - Position();
    // A target at the node's own position gives no direction, so the rotation stays as it is.
    if (dir.SqrLength() > 0.0f)
        SetRotation(Quat::LookRotation(dir, up));
}

bool SceneNode::IsDescendantOf(const SceneNode& ancestor) const {
    for (const SceneNode* n = parent; n; n = n->parent)
        if (n == &ancestor)
            return true;
    return false;
}

int SceneNode::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->Roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

namespace {

int Depth(const SceneNode& n) {
    int depth = 0;
    for (const SceneNode* p = n.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

} // namespace

// Lifts the deeper node to the other's depth, then both together until they are siblings, whose
// indices decide.
bool SceneNode::ComesBefore(const SceneNode& other) const {
    const SceneNode* a = this;
    const SceneNode* b = &other;
    int da = Depth(*a);
    int db = Depth(*b);
    // An ancestor comes before everything under it.
    for (; da > db; --da)
        a = a->parent;
    for (; db > da; --db)
        b = b->parent;
    // They met, so one lies above the other or both are the same. If `b` moved, `other` was the
    // deeper one and this node is its ancestor; if not, this node is `other` or lies below it.
    if (a == b)
        return b != &other;
    // Also ends at two different roots, since both parents are then null.
    while (a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    return a->SiblingIndex() < b->SiblingIndex();
}

void SceneNode::SetParent(SceneNode* newParent, bool keepWorld) {
    if (newParent == parent)
        return;
    // Such a move would close a loop in the parent chain, and every walk up it would run forever.
    if (newParent == this || (newParent && newParent->IsDescendantOf(*this))) {
        LogTagged("scene", "refused to parent " + name + " under its own descendant");
        return;
    }
    // Read before detaching, while the old parent still determines the placement.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    // The local pointer owns the node between the two lists.
    std::unique_ptr<SceneNode> self = scene->DetachNode(*this);
    parent = newParent;
    if (newParent)
        newParent->children.push_back(std::move(self));
    else
        scene->roots.push_back(std::move(self));
    MarkSubtreeStale();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = ParentScale();
        // On a zero parent scale no local value can restore the old one, so the world value is
        // taken over as it is: 6 under a scale of 2 becomes 3, under 0 stays 6.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    // A root counts as having an active parent.
    UpdateActiveInHierarchy(newParent ? newParent->activeInHierarchy : true);
}

SceneNode& SceneNode::CreateChild(std::string childName) {
    return scene->CreateNode(std::move(childName), this);
}

SceneNode* SceneNode::FindChild(std::string_view childName) const {
    for (const auto& c : children)
        if (c->name == childName)
            return c.get();
    return nullptr;
}

SceneNode* SceneNode::FindDescendant(std::string_view nodeName) {
    if (name == nodeName)
        return this;
    for (const auto& c : children)
        if (SceneNode* found = c->FindDescendant(nodeName))
            return found;
    return nullptr;
}

void SceneNode::SetActive(bool on) {
    if (activeSelf == on)
        return;
    activeSelf = on;
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

namespace {

// Flags first, hooks after, so that an OnEnable sees the whole subtree in its new state.
void CollectChanged(SceneNode& n, bool parentActive, std::vector<SceneNode*>& changed,
                    const std::function<bool(SceneNode&, bool)>& apply) {
    // A node whose flag stays the same shields everything below it: a child switched off itself
    // stays inactive when its parent comes on, so its subtree needs no visit.
    if (!apply(n, parentActive))
        return;
    changed.push_back(&n);
    for (const auto& c : n.Children())
        CollectChanged(*c, n.ActiveInHierarchy(), changed, apply);
}

} // namespace

void SceneNode::UpdateActiveInHierarchy(bool parentActive) {
    // The lists lend the scene's room; a hook that switches nodes in turn gets fresh ones.
    std::vector<SceneNode*> changed = std::move(scene->activationNodes);
    std::vector<Ref<Component>> affected = std::move(scene->activationComponents);
    changed.clear();
    affected.clear();
    CollectChanged(*this, parentActive, changed, [](SceneNode& n, bool pa) {
        bool now = pa && n.activeSelf;
        if (now == n.activeInHierarchy)
            return false;
        n.activeInHierarchy = now;
        return true;
    });
    // The plain node pointers are used up here, before a hook can run. From then on only Refs are
    // held, which come back null for components destroyed by an earlier hook.
    for (SceneNode* n : changed)
        for (const auto& c : n->components)
            affected.emplace_back(c.get());
    for (const Ref<Component>& ref : affected) {
        Component* c = ref.Get();
        if (!c)
            continue;
        // Reads the flag as it is now, not as collected, because an earlier hook may have switched
        // the node again.
        if (c->node->activeInHierarchy) {
            scene->DeliverCreate(*c);
            scene->DeliverEnable(*c);
        } else {
            scene->DeliverDisable(*c);
        }
    }
    affected.clear();
    scene->activationNodes = std::move(changed);
    scene->activationComponents = std::move(affected);
}

void SceneNode::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.node = this;
    components.push_back(std::move(component));
    // A remembered "none" may be wrong now that there is one more component.
    foundCount = 0;
    scene->RegisterComponent(c);
}

// Erasing destroys the component, so `c` must not be used after this call.
void SceneNode::RemoveComponent(const Component& c) {
    auto it =
        std::find_if(components.begin(), components.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != components.end())
        components.erase(it);
    foundCount = 0;
}

} // namespace dh
