/*
 * Owns the node tree and drives it through frames, start-up, destruction and loads. A component
 * enters through RegisterComponent, hears OnCreate and OnEnable through the Deliver functions, and
 * OnStart from RunPendingStarts, at the head of a frame or the end of a load. The Deliver
 * functions test flags on the component, so a repeated call does not repeat its hook. Destroy only
 * marks and queues; EndOfFrame frees, and carries out a requested load as its last step.
 */
#include "engine/scene/Scene.h"

#include "engine/log/Log.h"
#include "engine/storage/WriteBatch.h"

#include <algorithm>
#include <utility>

namespace dh {

namespace {

Scene* activeScene = nullptr;

// Moves the entries due by `now` from `list` to the end of `due`, both keeping their order.
template <class Entry> void TakeDue(std::vector<Entry>& list, std::vector<Entry>& due, double now) {
    // `due` is appended to, so callers pass it in empty. The index test below spares an entry a
    // move onto itself.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].due <= now)
            due.push_back(std::move(list[i]));
        else if (kept++ != i)
            list[kept - 1] = std::move(list[i]);
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

} // namespace

// Scenes chain through previousActive: after creating A and then B, B is active, and destroying B
// makes A active again.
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
        // Copied at once, because the Deliver functions pass over components whose node is
        // inactive in the hierarchy.
        node.activeInHierarchy = parent->activeInHierarchy;
        parent->children.push_back(std::move(owned));
    } else {
        roots.push_back(std::move(owned));
    }
    return node;
}

SceneNode& Scene::Spawn(const Template& tpl, Vec3 position, Quat rotation, SceneNode* parent) {
    // Hooks wait until the outermost scope closes, which is no earlier than this return, so
    // OnCreate finds the whole copy built and placed.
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
    // A node sits either among its parent's children or among the roots. The caller receives
    // ownership, so letting the result go frees the whole subtree.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &n; });
    std::unique_ptr<SceneNode> owned = std::move(*it);
    list.erase(it);
    n.parent = nullptr;
    return owned;
}

// ---- start-up hooks ----

void Scene::RegisterComponent(Component& c) {
    for (auto& list : kindLists)
        list->Offer(c);
    // Remembers the slot, so Unlist can clear it without a search.
    c.updateIndex = updateList.size();
    updateList.push_back(&c);
    pendingStarts.emplace_back(&c);
    startsMayRun = true;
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
    // Marked before the call, so a hook that leads back here cannot run OnCreate twice.
    c.created = true;
    c.OnCreate();
}

void Scene::DeliverEnable(Component& c) {
    startsMayRun = true;
    if (!c.created || c.enableDelivered || !c.enabled || c.IsDestroying() || !c.node->ActiveInHierarchy())
        return;
    c.enableDelivered = true;
    c.OnEnable();
}

void Scene::DeliverDisable(Component& c) {
    // OnDisable answers an earlier OnEnable and nothing else. Unlike the other two, this does not
    // test IsDestroying, since it is also called for objects already marked and about to be freed.
    if (!c.enableDelivered)
        return;
    c.enableDelivered = false;
    c.OnDisable();
}

Scene::ConstructionScope::ConstructionScope(Scene& s) : scene(s), first(s.constructionBatch.size()) {
    ++scene.constructionDepth;
}

Scene::ConstructionScope::~ConstructionScope() {
    // A Spawn inside a builder takes the depth from 1 to 2 and back to 1, so the inner scope
    // returns here and leaves its components to the outer one.
    if (--scene.constructionDepth > 0)
        return;
    // Take the batch out first: hooks may spawn copies, which run their own batch at once.
    std::vector<Ref<Component>> batch;
    for (size_t i = first; i < scene.constructionBatch.size(); ++i) {
        scene.constructionBatch[i]->awaitingConstruction = false;
        batch.emplace_back(scene.constructionBatch[i]);
    }
    // Held as Refs from here on, since a hook may free components that come later in the batch.
    scene.constructionBatch.resize(first);
    for (const auto& ref : batch)
        if (Component* c = ref.Get())
            scene.DeliverCreate(*c);
    for (const auto& ref : batch)
        if (Component* c = ref.Get())
            scene.DeliverEnable(*c);
}

void Scene::RunPendingStarts() {
    // What waits in the list waits for an enable; with none since the last pass, this
    // pass would start nothing.
    if (!startsMayRun)
        return;
    // Lowered before the starts run, so that one which adds or enables a component raises it again
    // for the next pass.
    startsMayRun = false;
    // A local list, so that a start that loads a scene cannot pull it from under the
    // loop; the spare member only lends its room from frame to frame.
    std::vector<Ref<Component>> running = std::exchange(pendingStarts, std::move(spareStarts));
    size_t waiting = 0;
    for (size_t i = 0; i < running.size(); ++i) {
        Component* c = running[i].Get();
        if (!c || c->started)
            continue;
        // Not ready, so the entry is kept for a later pass and moved forward over those started or
        // gone. If only B of A, B, C is ready, A and C end at 0 and 1 and `waiting` is 2.
        if (!c->created || !c->IsActiveAndEnabled() || c->IsDestroying()) {
            if (waiting != i)
                running[waiting] = std::move(running[i]);
            ++waiting;
            continue;
        }
        c->started = true;
        c->OnStart();
    }
    running.resize(waiting);
    // Components added while the starts ran wait for the next pass.
    running.insert(running.end(), pendingStarts.begin(), pendingStarts.end());
    pendingStarts.clear();
    // The two vectors trade places: `running` becomes the pending list and the emptied one is kept
    // for its room.
    spareStarts = std::exchange(pendingStarts, std::move(running));
}

// ---- lifetime ----

void Scene::Destroy(Object& object) {
    // Already marked means already queued, or being freed by UnloadAll, so no second entry is
    // made.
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
    // The object is not marked until the delay runs out, so it goes on updating and IsDestroying
    // stays false.
    delayedDestroys.push_back({Ref<Object>(&object), clock.time + delaySeconds});
}

void Scene::FreeObject(Object& o) {
    if (auto* n = dynamic_cast<SceneNode*>(&o))
        FreeNode(*n);
    else if (auto* c = dynamic_cast<Component*>(&o))
        FreeComponent(*c);
}

void Scene::FreeNode(SceneNode& n) {
    // The list lends the member's room; a hook that frees a node in turn gets a fresh one.
    std::vector<Component*> all = std::move(freeing);
    all.clear();
    // The whole subtree hears OnDisable before the first OnDestroy, and memory goes last, so the
    // hooks can still reach each other's components.
    n.CollectInChildren(all, true);
    for (Component* c : all)
        DeliverDisable(*c);
    for (Component* c : all)
        if (c->created)
            c->OnDestroy();
    for (Component* c : all)
        Unlist(*c);
    // Comes after Unlist, because the update list and kind lists hold plain pointers. The subtree
    // is freed when `owned` goes out of scope.
    std::unique_ptr<SceneNode> owned = DetachNode(n);
    freeing = std::move(all);
}

void Scene::FreeComponent(Component& c) {
    DeliverDisable(c);
    if (c.created)
        c.OnDestroy();
    Unlist(c);
    c.node->RemoveComponent(c);
}

// A freed component leaves the update list and the lists of its kinds.
void Scene::Unlist(Component& c) {
    for (auto& list : kindLists)
        list->Drop(c);
    if (c.updateIndex == NOT_UPDATING)
        return;
    // Nulled rather than erased, so the indices stored in other components stay right until
    // CompactUpdateList renumbers them.
    updateList[c.updateIndex] = nullptr;
    c.updateIndex = NOT_UPDATING;
    updateListHasHoles = true;
}

void Scene::CompactUpdateList() {
    // From A, null, B, C, where B has neither kind of update left, A and C remain at 0 and 1 and B
    // is given NOT_UPDATING.
    size_t kept = 0;
    for (Component* c : updateList) {
        if (!c)
            continue;
        if (!c->updates && !c->lateUpdates) {
            c->updateIndex = NOT_UPDATING;
            continue;
        }
        c->updateIndex = kept;
        updateList[kept++] = c;
    }
    updateList.resize(kept);
    updateListHasHoles = false;
}

void Scene::EndOfFrame() {
    // Systems created meanwhile join from the next frame on.
    size_t systemCount = systemOrder.size();
    for (size_t i = 0; i < systemCount; ++i)
        systemOrder[i]->OnEndOfFrame();
    // Delayed destroys that are due join the queue before it is walked, so they are freed in this
    // same frame.
    TakeDue(delayedDestroys, destroysDue, clock.time);
    for (auto& d : destroysDue)
        if (Object* o = d.target.Get())
            Destroy(*o);
    destroysDue.clear();
    // OnDestroy hooks may destroy more; the queue grows while it is walked.
    for (size_t i = 0; i < destroyQueue.size(); ++i)
        if (Object* o = destroyQueue[i].Get())
            FreeObject(*o);
    // Entries whose object was freed along with a parent earlier in the walk read as none and were
    // skipped.
    destroyQueue.clear();
    if (updateListHasHoles)
        CompactUpdateList();
    if (!pendingLoad.empty()) {
        std::string name;
        // Emptied before Load runs, so a request made by the builder or a hook survives until the
        // next end of frame.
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
    // A local list, for the same reason as the starts': calls may add and cancel calls.
    std::vector<DelayedCall> due = std::move(spareCalls);
    // A call added without delay by one of these lands in delayedCalls after this sweep, so it
    // waits for a later pass instead of prolonging this one.
    TakeDue(delayedCalls, due, clock.time);
    // std::sort does not keep equal entries in order, so the counter settles ties: two calls due
    // at 2.0 run in the order they were made.
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) {
        // Looked up for each call, as an earlier one may have destroyed this owner. A disabled
        // owner still gets its calls.
        Component* owner = d.owner.Get();
        if (owner && !owner->IsDestroying())
            d.fn();
    }
    due.clear();
    spareCalls = std::move(due);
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
        // Advance is skipped, so the delta of the last running frame would otherwise remain.
        clock.deltaTime = 0.0f;
        StepSystems(FramePhase::Input, 0.0f);
        EndOfFrame();
        return;
    }
    clock.Advance(dt);
    RunPendingStarts();
    StepSystems(FramePhase::Input, clock.deltaTime);
    StepSystems(FramePhase::Physics, clock.deltaTime);
    // Components added during the loop lie beyond `n`. The list is indexed afresh each turn
    // because adding one may reallocate it.
    size_t n = updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList[i];
        if (c && c->updates && c->started && !c->IsDestroying() && c->IsActiveAndEnabled()) {
            c->OnUpdate();
            // The base hooks clear these flags. A component overriding neither gets one OnUpdate
            // and one OnLateUpdate call in its first active frame, then leaves the list at the end
            // of it.
            updateListHasHoles |= !c->updates && !c->lateUpdates;
        }
    }
    StepSystems(FramePhase::AfterUpdate, clock.deltaTime);
    StepSystems(FramePhase::Tweens, clock.deltaTime);
    RunDelayedCalls();
    StepSystems(FramePhase::Animation, clock.deltaTime);
    n = updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList[i];
        if (c && c->lateUpdates && c->started && !c->IsDestroying() && c->IsActiveAndEnabled()) {
            c->OnLateUpdate();
            updateListHasHoles |= !c->updates && !c->lateUpdates;
        }
    }
    EndOfFrame();
}

// ---- loading ----

void Scene::RegisterBuilder(std::string name, std::function<void(Scene&)> builder) {
    // Registering a name again replaces its builder.
    builders[std::move(name)] = std::move(builder);
}

void Scene::LoadAtEndOfFrame(std::string name) {
    // The last request in a frame wins.
    pendingLoad = std::move(name);
}

void Scene::UnloadAll() {
    tearingDown = true;
    // Teardown hooks may spawn or destroy more; a few passes settle it.
    for (int pass = 0; pass < 8 && !roots.empty(); ++pass) {
        std::vector<Ref<SceneNode>> list;
        for (const auto& r : roots)
            list.emplace_back(r.get());
        for (const auto& ref : list)
            if (SceneNode* n = ref.Get()) {
                // Marked by hand, so a hook that calls Destroy on this root adds nothing to the
                // queue.
                n->destroying = true;
                FreeNode(*n);
            }
    }
    roots.clear();
    // Systems outlive a load; they are told only after the nodes are gone.
    for (SceneSystem* s : systemOrder)
        s->OnUnload();
    destroyQueue.clear();
    delayedDestroys.clear();
    delayedCalls.clear();
    pendingStarts.clear();
    constructionBatch.clear();
    updateList.clear();
    updateListHasHoles = false;
    for (auto& list : kindLists)
        list->Clear();
    tearingDown = false;
}

bool Scene::Load(const std::string& name) {
    auto it = builders.find(name);
    // An unknown name returns before anything is unloaded, so the current scene stays as it is.
    if (it == builders.end()) {
        LogTagged("scene", "no scene named \"" + name + "\"");
        return false;
    }
    // Copied, because the builder or a teardown hook may register this name again and replace the
    // stored function.
    std::function<void(Scene&)> builder = it->second;
    WriteBatch::Scope startUpWrites;
    UnloadAll();
    SetPaused(false);
    activeName = name;
    ++loadCount;
    {
        // Closes before RunPendingStarts, so the OnCreate and OnEnable hooks held back during the
        // build run ahead of the first OnStart.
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
