#pragma once

#include <cstdint>
#include <memory>

namespace dh {

// Shared between an object and every Ref to it; cleared when the object is freed.
struct Liveness {
    bool alive = true;
};

// Base of scene nodes and components: an instance id and a liveness flag that
// weak references watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never 0.
    uint64_t InstanceId() const { return instanceId; }
    // True until the object is freed (the end of the frame in which it was destroyed).
    bool IsAlive() const { return life->alive; }
    // True from the Destroy call on: the object is on its way out.
    bool IsDestroying() const { return destroying; }

    const std::shared_ptr<Liveness>& LifeToken() const { return life; }

private:
    friend class Scene;
    uint64_t instanceId;
    std::shared_ptr<Liveness> life;
    bool destroying = false;
};

} // namespace dh
