#include "engine/nav/NavAgent.h"

#include "engine/log/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dh {

namespace {

// World units: this close to the end of the walk is there.
constexpr float ARRIVE_EPSILON = 1e-3f;
// World units: a node further than this from where the agent put it was moved by someone else.
constexpr float MOVED_EPSILON = 1e-4f;
// World units: snapping onto the mesh looks this far first, then anywhere.
constexpr float NEARBY = 2.0f;
// A walker whose way left has not shrunk by PROGRESS in STUCK_SECONDS is held off its path (by
// someone standing on a corner of it, or by pushes into an edge) and plans afresh from where it is.
constexpr float PROGRESS = 0.05f;     // world units
constexpr float STUCK_SECONDS = 0.5f; // seconds

} // namespace

Navigation& NavAgent::Nav() const {
    return GetScene().System<Navigation>();
}

void NavAgent::OnEnable() {
    Nav().Register(*this);
    placed = false;
    Place(Node().Position(), true);
}

void NavAgent::OnDisable() {
    Nav().Unregister(*this);
    ResetPath();
    placed = false;
}

bool NavAgent::Place(Vec3 near, bool moveNode) {
    const NavMesh& mesh = Nav().Mesh();
    auto hit = mesh.Nearest(near, NEARBY);
    if (!hit)
        hit = mesh.Nearest(near);
    placed = hit.has_value();
    if (!placed)
        return false;
    location = *hit;
    meshVersion = Nav().meshVersion;
    if (moveNode) {
        Node().SetPosition(location.point);
        written = Node().Position();
    }
    return true;
}

bool NavAgent::EnsurePlaced() {
    if (placed && meshVersion == Nav().meshVersion)
        return true;
    bool keepNode = placed && stopped;
    if (!Place(keepNode ? location.point : Node().Position(), !stopped))
        return false;
    // The old path ran over polygons that are gone.
    if (HasPath() && walking)
        replan = true;
    return true;
}

bool NavAgent::SetDestination(Vec3 target) {
    if (!IsActiveAndEnabled()) {
        LogTagged("nav", "\"" + Node().Name() + "\": destination set on a disabled agent; ignored");
        return false;
    }
    if (!EnsurePlaced()) {
        LogTagged("nav",
                  "\"" + Node().Name() + "\": destination set with no navigation mesh to stand on; ignored");
        return false;
    }
    destination = target;
    Replan();
    return true;
}

void NavAgent::Replan() {
    replan = false;
    closestLeft = std::numeric_limits<float>::infinity();
    heldSeconds = 0.0f;
    Nav().Mesh().FindPath(location.point, destination, path);
    restAfter.assign(path.corners.size(), 0.0f);
    for (size_t i = path.corners.size(); i-- > 1;)
        restAfter[i - 1] = restAfter[i] + Vec3::Distance(path.corners[i - 1], path.corners[i]);
    nextCorner = 1;
    walking = true;
    if (RemainingAlongPath() <= std::max(stoppingDistance, ARRIVE_EPSILON))
        Arrive();
}

void NavAgent::Arrive() {
    // Within a hair of the end: stand on it, so that what is left reads 0.
    if (!path.corners.empty() && RemainingAlongPath() <= ARRIVE_EPSILON) {
        location = Nav().Mesh().MoveAlongSurface(location, path.corners.back()).location;
        nextCorner = path.corners.size();
    }
    remainingAtArrival = RemainingAlongPath();
    walking = false;
    currentSpeed = 0.0f;
}

float NavAgent::RemainingAlongPath() const {
    if (nextCorner >= path.corners.size())
        return 0.0f;
    return Vec3::Distance(location.point, path.corners[nextCorner]) + restAfter[nextCorner];
}

float NavAgent::RemainingDistance() const {
    if (walking)
        return RemainingAlongPath();
    return HasPath() ? remainingAtArrival : 0.0f;
}

void NavAgent::SetStopped(bool on) {
    stopped = on;
    if (on)
        currentSpeed = 0.0f;
}

bool NavAgent::Warp(Vec3 position) {
    if (!IsActiveAndEnabled() || !Place(position, true))
        return false;
    ResetPath();
    return true;
}

void NavAgent::ResetPath() {
    path.corners.clear();
    restAfter.clear();
    nextCorner = 0;
    walking = false;
    replan = false;
    currentSpeed = 0.0f;
    remainingAtArrival = 0.0f;
}

void NavAgent::Walk(float dt) {
    push = {};
    velocity = {};
    if (!EnsurePlaced() || stopped)
        return;
    Vec3 nodePosition = Node().Position();
    if (Vec3::Distance(nodePosition, written) > MOVED_EPSILON) {
        Place(nodePosition, true);
        if (walking)
            replan = true;
    }
    if (!walking || dt <= 0.0f)
        return;
    if (replan) {
        Replan();
        if (!walking)
            return;
    }
    const NavMesh& mesh = Nav().Mesh();
    float left = RemainingAlongPath() - stoppingDistance;
    float accel = std::max(acceleration, 0.0f);
    // The fastest speed from which braking frame by frame (losing accel * dt each) still comes
    // to rest at the end: v dt / 2 + v^2 / (2 accel) = left.
    float braking =
        accel > 0.0f ? accel * (std::sqrt(dt * dt * 0.25f + 2.0f * std::max(left, 0.0f) / accel) - dt * 0.5f)
                     : 0.0f;
    currentSpeed = MoveTowards(currentSpeed, std::min(speed, braking), accel * dt);
    float step = std::min(currentSpeed * dt, left);
    Vec3 before = location.point;
    while (step > 0.0f && nextCorner < path.corners.size()) {
        Vec3 corner = path.corners[nextCorner];
        float toCorner = Vec3::Distance(location.point, corner);
        bool reaches = toCorner <= step;
        Vec3 target = reaches ? corner : location.point + (corner - location.point) * (step / toCorner);
        NavMesh::Move move = mesh.MoveAlongSurface(location, target);
        location = move.location;
        if (move.blocked) {
            // Pushed off the line by other agents and now cut off from the corner: plan afresh.
            replan = true;
            break;
        }
        if (reaches) {
            ++nextCorner;
            step -= toCorner;
        } else {
            step = 0.0f;
        }
    }
    velocity = (location.point - before) / dt;
    if (RemainingAlongPath() - stoppingDistance <= ARRIVE_EPSILON) {
        Arrive();
        return;
    }
    WatchProgress(dt);
}

void NavAgent::WatchProgress(float dt) {
    float left = RemainingAlongPath();
    if (left < closestLeft - PROGRESS) {
        closestLeft = left;
        heldSeconds = 0.0f;
        return;
    }
    heldSeconds += dt;
    if (heldSeconds >= STUCK_SECONDS)
        replan = true;
}

void NavAgent::Settle(float dt) {
    if (!placed || stopped)
        return;
    if (push.x != 0.0f || push.z != 0.0f)
        location = Nav().Mesh().MoveAlongSurface(location, location.point + push).location;
    SceneNode& node = Node();
    node.SetPosition(location.point);
    written = node.Position();
    Vec3 heading{velocity.x, 0.0f, velocity.z};
    if (heading.SqrLength() > 1e-8f) {
        Quat facing = Quat::LookRotation(heading);
        node.SetRotation(Quat::RotateTowards(node.Rotation(), facing, angularSpeed * dt));
    }
}

} // namespace dh
