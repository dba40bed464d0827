#include "engine/scene/Scene.h"

#include "engine/log/Log.h"
#include "engine/storage/WriteBatch.h"

#include <algorithm>

namespace dh {

namespace {
Scene* activeScene = nullptr;
}

Scene::Scene() : previousActive(activeScene) {
    activeScene = this;
}

Scene::~Scene() {
    WriteBatch::Scope teardownWrites;
    UnloadAll();
    if (activeScene == this)
        activeScene = previousActive;
}

Scene* Scene::Active() {
    return activeScene;
}

SceneNode& Scene::CreateNode(std::string name, SceneNode* parent) {
    auto owned = std::make_unique<SceneNode>(*this, std::move(name));
    SceneNode& node = *owned;
    if (parent) {
        node.parent = parent;
        node.activeInHierarchy = parent->activeInHierarchy;
        parent->children.push_back(std::move(owned));
    } else {
        roots.push_back(std::move(owned));
    }
    return node;
}

SceneNode& Scene::Spawn(const Template& tpl, Vec3 position, Quat rotation, SceneNode* parent) {
    ConstructionScope scope(*this);
    SceneNode& root = CreateNode(tpl.name + "(Clone)", parent);
    if (tpl.build)
        tpl.build(root);
    root.SetPosition(position);
    root.SetRotation(rotation);
    return root;
}

SceneNode& Scene::Spawn(const Template& tpl, SceneNode* parent) {
    ConstructionScope scope(*this);
    SceneNode& root = CreateNode(tpl.name + "(Clone)", parent);
    if (tpl.build)
        tpl.build(root);
    return root;
}

SceneNode* Scene::FindNode(std::string_view name) const {
    for (const auto& r : roots)
        if (SceneNode* n = r->FindDescendant(name))
            return n;
    return nullptr;
}

std::unique_ptr<SceneNode> Scene::DetachNode(SceneNode& n) {
    auto& list = n.parent ? n.parent->children : roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &n; });
    std::unique_ptr<SceneNode> owned = std::move(*it);
    list.erase(it);
    n.parent = nullptr;
    return owned;
}

// ---- start-up hooks ----

void Scene::RegisterComponent(Component& c) {
    c.updateIndex = updateList.size();
    updateList.push_back(&c);
    pendingStarts.emplace_back(&c);
    if (constructionDepth > 0) {
        c.awaitingConstruction = true;
        constructionBatch.push_back(&c);
        return;
    }
    DeliverCreate(c);
    DeliverEnable(c);
}

void Scene::DeliverCreate(Component& c) {
    if (c.created || c.awaitingConstruction || c.IsDestroying() || !c.node->ActiveInHierarchy())
        return;
    c.created = true;
    c.OnCreate();
}

void Scene::DeliverEnable(Component& c) {
    if (!c.created || c.enableDelivered || !c.enabled || c.IsDestroying() || !c.node->ActiveInHierarchy())
        return;
    c.enableDelivered = true;
    c.OnEnable();
}

void Scene::DeliverDisable(Component& c) {
    if (!c.enableDelivered)
        return;
    c.enableDelivered = false;
    c.OnDisable();
}

Scene::ConstructionScope::ConstructionScope(Scene& s) : scene(s), first(s.constructionBatch.size()) {
    ++scene.constructionDepth;
}

Scene::ConstructionScope::~ConstructionScope() {
    if (--scene.constructionDepth > 0)
        return;
    // Take the batch out first: hooks may spawn copies, which run their own batch at once.
    std::vector<Ref<Component>> batch;
    for (size_t i = first; i < scene.constructionBatch.size(); ++i) {
        scene.constructionBatch[i]->awaitingConstruction = false;
        batch.emplace_back(scene.constructionBatch[i]);
    }
    scene.constructionBatch.resize(first);
    for (const auto& ref : batch)
        if (Component* c = ref.Get())
            scene.DeliverCreate(*c);
    for (const auto& ref : batch)
        if (Component* c = ref.Get())
            scene.DeliverEnable(*c);
}

void Scene::RunPendingStarts() {
    std::vector<Ref<Component>> waiting;
    std::vector<Ref<Component>> list;
    list.swap(pendingStarts);
    for (const auto& ref : list) {
        Component* c = ref.Get();
        if (!c || c->started)
            continue;
        if (!c->created || !c->IsActiveAndEnabled() || c->IsDestroying()) {
            waiting.push_back(ref);
            continue;
        }
        c->started = true;
        c->OnStart();
    }
    // Components added while the starts ran wait for the next pass.
    waiting.insert(waiting.end(), pendingStarts.begin(), pendingStarts.end());
    pendingStarts.swap(waiting);
}

// ---- lifetime ----

void Scene::Destroy(Object& object) {
    if (object.destroying)
        return;
    object.destroying = true;
    destroyQueue.emplace_back(&object);
}

void Scene::Destroy(Object& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    delayedDestroys.push_back({Ref<Object>(&object), clock.time + delaySeconds});
}

void Scene::FreeObject(Object& o) {
    if (auto* n = dynamic_cast<SceneNode*>(&o))
        FreeNode(*n);
    else if (auto* c = dynamic_cast<Component*>(&o))
        FreeComponent(*c);
}

void Scene::FreeNode(SceneNode& n) {
    std::vector<Component*> all = n.GetComponentsInChildren<Component>(true);
    for (Component* c : all)
        DeliverDisable(*c);
    for (Component* c : all)
        if (c->created)
            c->OnDestroy();
    for (Component* c : all) {
        updateList[c->updateIndex] = nullptr;
        updateListHasHoles = true;
    }
    std::unique_ptr<SceneNode> owned = DetachNode(n);
}

void Scene::FreeComponent(Component& c) {
    DeliverDisable(c);
    if (c.created)
        c.OnDestroy();
    updateList[c.updateIndex] = nullptr;
    updateListHasHoles = true;
    auto& list = c.node->components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

void Scene::EndOfFrame() {
    std::vector<DelayedDestroy> later;
    std::vector<DelayedDestroy> due;
    for (auto& d : delayedDestroys)
        (d.due <= clock.time ? due : later).push_back(d);
    delayedDestroys.swap(later);
    for (auto& d : due)
        if (Object* o = d.target.Get())
            Destroy(*o);
    // OnDestroy hooks may destroy more; the queue grows while it is walked.
    for (size_t i = 0; i < destroyQueue.size(); ++i)
        if (Object* o = destroyQueue[i].Get())
            FreeObject(*o);
    destroyQueue.clear();
    if (updateListHasHoles) {
        updateList.erase(std::remove(updateList.begin(), updateList.end(), nullptr), updateList.end());
        for (size_t i = 0; i < updateList.size(); ++i)
            updateList[i]->updateIndex = i;
        updateListHasHoles = false;
    }
    if (!pendingLoad.empty()) {
        std::string name;
        name.swap(pendingLoad);
        Load(name);
    }
}

// ---- delayed calls ----

void Scene::Invoke(Component& owner, std::function<void()> fn, float delaySeconds) {
    delayedCalls.push_back(
        {Ref<Component>(&owner), clock.time + std::max(0.0f, delaySeconds), nextCallOrder++, std::move(fn)});
}

void Scene::CancelInvokes(const Component& owner) {
    std::erase_if(delayedCalls, [&](const DelayedCall& d) { return d.owner.Get() == &owner; });
}

void Scene::RunDelayedCalls() {
    std::vector<DelayedCall> due;
    std::vector<DelayedCall> later;
    for (auto& d : delayedCalls)
        (d.due <= clock.time ? due : later).push_back(std::move(d));
    delayedCalls.swap(later);
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) {
        Component* owner = d.owner.Get();
        if (owner && !owner->IsDestroying())
            d.fn();
    }
}

// ---- frame loop ----

void Scene::StepSystems(FramePhase phase, float dt) {
    // Systems created during a step join from the next frame on.
    size_t n = systemOrder.size();
    for (size_t i = 0; i < n; ++i)
        if (systemOrder[i]->Phase() == phase)
            systemOrder[i]->Step(dt);
}

void Scene::SetPaused(bool on) {
    if (paused == on)
        return;
    paused = on;
    for (SceneSystem* s : systemOrder)
        s->OnPause(on);
}

void Scene::Step(float dt) {
    // Whatever the frame saves lands as one, when the frame is over.
    WriteBatch::Scope frameWrites;
    if (paused) {
        clock.deltaTime = 0.0f;
        StepSystems(FramePhase::Input, 0.0f);
        EndOfFrame();
        return;
    }
    clock.Advance(dt);
    RunPendingStarts();
    StepSystems(FramePhase::Input, clock.deltaTime);
    StepSystems(FramePhase::Physics, clock.deltaTime);
    size_t n = updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList[i];
        if (c && c->started && !c->IsDestroying() && c->IsActiveAndEnabled())
            c->OnUpdate();
    }
    StepSystems(FramePhase::AfterUpdate, clock.deltaTime);
    StepSystems(FramePhase::Tweens, clock.deltaTime);
    RunDelayedCalls();
    StepSystems(FramePhase::Animation, clock.deltaTime);
    n = updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList[i];
        if (c && c->started && !c->IsDestroying() && c->IsActiveAndEnabled())
            c->OnLateUpdate();
    }
    EndOfFrame();
}

// ---- loading ----

void Scene::RegisterBuilder(std::string name, std::function<void(Scene&)> builder) {
    builders[std::move(name)] = std::move(builder);
}

void Scene::LoadAtEndOfFrame(std::string name) {
    pendingLoad = std::move(name);
}

void Scene::UnloadAll() {
    // Teardown hooks may spawn or destroy more; a few passes settle it.
    for (int pass = 0; pass < 8 && !roots.empty(); ++pass) {
        std::vector<Ref<SceneNode>> list;
        for (const auto& r : roots)
            list.emplace_back(r.get());
        for (const auto& ref : list)
            if (SceneNode* n = ref.Get()) {
                n->destroying = true;
                FreeNode(*n);
            }
    }
    roots.clear();
    for (SceneSystem* s : systemOrder)
        s->OnUnload();
    destroyQueue.clear();
    delayedDestroys.clear();
    delayedCalls.clear();
    pendingStarts.clear();
    constructionBatch.clear();
    updateList.clear();
    updateListHasHoles = false;
}

bool Scene::Load(const std::string& name) {
    auto it = builders.find(name);
    if (it == builders.end()) {
        LogTagged("scene", "no scene named \"" + name + "\"");
        return false;
    }
    std::function<void(Scene&)> builder = it->second;
    WriteBatch::Scope startUpWrites;
    UnloadAll();
    SetPaused(false);
    activeName = name;
    ++loadCount;
    {
        ConstructionScope scope(*this);
        builder(*this);
    }
    RunPendingStarts();
    return true;
}

void Destroy(SceneNode& node, float delaySeconds) {
    node.GetScene().Destroy(node, delaySeconds);
}

void Destroy(Component& component, float delaySeconds) {
    component.GetScene().Destroy(component, delaySeconds);
}

} // namespace dh
