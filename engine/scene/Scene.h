#pragma once

#include "engine/math/Quat.h"
#include "engine/scene/KindList.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeSlot.h"
#include "engine/time/FrameClock.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dh {

// The one scene: owns every node, runs the frame loop and the start-up phases,
// and rebuilds itself from a registered builder on load.
//
// Start-up at load runs every first phase (OnCreate), then every OnEnable, then every
// second phase (OnStart). A copy spawned later runs OnCreate and OnEnable at once and
// OnStart at the beginning of the next frame, before its first update.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The most recently created scene still alive.
    static Scene* Active();

    // Nodes.
    SceneNode& CreateNode(std::string name, SceneNode* parent = nullptr);
    // A copy of the template at a world position and rotation.
    SceneNode& Spawn(const Template& tpl, Vec3 position, Quat rotation, SceneNode* parent = nullptr);
    // A copy of the template keeping the placement its builder gave it, relative to `parent`.
    SceneNode& Spawn(const Template& tpl, SceneNode* parent = nullptr);
    template <class T>
    T* SpawnAs(const Template& tpl, Vec3 position, Quat rotation, SceneNode* parent = nullptr) {
        return Spawn(tpl, position, rotation, parent).GetComponent<T>();
    }
    const std::vector<std::unique_ptr<SceneNode>>& Roots() const { return roots; }
    // Depth first over every root, inactive nodes included.
    SceneNode* FindNode(std::string_view name) const;
    template <class T> T* FindComponent(bool includeInactive = false) const {
        for (const auto& r : roots)
            if (T* t = r->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& r : roots) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // Every live component of kind T, enabled or not, on active nodes or not: those there
    // at the first call in scene order, later ones in the order they were added. Cheaper
    // than FindComponents for what visits them all each frame.
    template <class T> const std::vector<T*>& ComponentsOfKind() const {
        const size_t slot = TypeSlot<T>();
        if (slot >= kindBySlot.size())
            kindBySlot.resize(slot + 1);
        if (!kindBySlot[slot]) {
            auto owned = std::make_unique<KindList<T>>();
            for (T* c : FindComponents<T>(true))
                owned->Offer(*c);
            kindBySlot[slot] = owned.get();
            kindLists.push_back(std::move(owned));
        }
        return static_cast<const KindList<T>&>(*kindBySlot[slot]).Items();
    }

    // Lifetime. The object is disabled and freed at the end of the frame (or of the
    // frame in which the delay runs out); its Refs read as none from then on.
    void Destroy(Object& object);
    void Destroy(Object& object, float delaySeconds);
    // Whether any object is on its way out: destroyed and not freed yet. While none is,
    // nothing needs to look up a node's parents for one.
    bool AnyDestroying() const { return !destroyQueue.empty() || tearingDown; }

    // Delayed calls, owned by a component and dropped with it.
    void Invoke(Component& owner, std::function<void()> fn, float delaySeconds);
    void CancelInvokes(const Component& owner);

    // Frame loop.
    const FrameClock& Clock() const { return clock; }
    void Step(float dt);
    // While paused game time stands still: a step runs only the input phase, so that
    // widgets still take presses, and the end of the frame, so that destruction and a
    // load still happen. Nothing updates, moves or counts a frame. A load ends the pause.
    void SetPaused(bool paused);
    bool Paused() const { return paused; }

    // Services, created on first use, stepped in their phase.
    template <class T> T& System() {
        const size_t slot = TypeSlot<T>();
        if (slot < systems.size() && systems[slot])
            return static_cast<T&>(*systems[slot]);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        systemOrder.push_back(owned.get());
        if (slot >= systems.size())
            systems.resize(slot + 1);
        systems[slot] = std::move(owned);
        return ref;
    }

    // Loading. A builder fills an empty scene; Load runs it now, with the start-up
    // phases; LoadAtEndOfFrame defers it to the end of the current frame.
    void RegisterBuilder(std::string name, std::function<void(Scene&)> builder);
    bool Load(const std::string& name);
    void LoadAtEndOfFrame(std::string name);
    void ReloadActive() { LoadAtEndOfFrame(activeName); }
    const std::string& ActiveName() const { return activeName; }
    // Builds made so far, the first load included; tests tell a reload by it.
    int LoadCount() const { return loadCount; }

    // Holds start-up hooks back while a hierarchy is assembled; the outermost scope
    // runs OnCreate then OnEnable of everything added under it.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Scene& s);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Scene& scene;
        size_t first;
    };

private:
    friend class SceneNode;
    friend class Component;

    void RegisterComponent(Component& c);
    void DeliverCreate(Component& c);
    void DeliverEnable(Component& c);
    void DeliverDisable(Component& c);
    void RunPendingStarts();
    void RunDelayedCalls();
    void EndOfFrame();
    void FreeObject(Object& o);
    void FreeNode(SceneNode& n);
    void FreeComponent(Component& c);
    void Unlist(Component& c);
    void CompactUpdateList();
    void UnloadAll();
    void StepSystems(FramePhase phase, float dt);
    std::unique_ptr<SceneNode> DetachNode(SceneNode& n);

    static constexpr size_t NOT_UPDATING = static_cast<size_t>(-1);

    struct DelayedCall {
        Ref<Component> owner;
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    FrameClock clock;
    std::vector<std::unique_ptr<SceneNode>> roots;
    // Creation order, of those that update or late update; freed entries are null and
    // those that turned out to do neither stay until compacted.
    std::vector<Component*> updateList;
    bool updateListHasHoles = false;
    // Built on first use from the hierarchy, kept up to date from then on; by type slot.
    mutable std::vector<std::unique_ptr<KindListBase>> kindLists;
    mutable std::vector<KindListBase*> kindBySlot;
    std::vector<Ref<Component>> pendingStarts;
    bool startsMayRun = false; // a component came or was enabled since the last pass
    std::vector<Ref<Component>> spareStarts;
    std::vector<Component*> constructionBatch;
    int constructionDepth = 0;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Component*> freeing;         // the components of the node being freed
    std::vector<SceneNode*> activationNodes; // of the subtree being switched on or off
    std::vector<Ref<Component>> activationComponents;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<DelayedCall> delayedCalls;
    std::vector<DelayedDestroy> destroysDue;
    std::vector<DelayedCall> spareCalls;
    uint64_t nextCallOrder = 0;
    std::vector<std::unique_ptr<SceneSystem>> systems; // by type slot
    std::vector<SceneSystem*> systemOrder;
    std::map<std::string, std::function<void(Scene&)>> builders;
    std::string activeName;
    std::string pendingLoad;
    int loadCount = 0;
    bool paused = false;
    bool tearingDown = false; // in UnloadAll, which marks what it frees without queueing it
    Scene* previousActive = nullptr;
};

// Destroys through the object's own scene.
void Destroy(SceneNode& node, float delaySeconds = 0.0f);
void Destroy(Component& component, float delaySeconds = 0.0f);

} // namespace dh
