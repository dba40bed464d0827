/*
 * Gives each object a process-wide id and a liveness flag that can outlive it.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace dh {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId++), life(std::make_shared<Liveness>()) {}

Object::~Object() {
    life->alive = false;
}

} // namespace dh
