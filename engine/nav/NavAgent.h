#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

#include <vector>

namespace dh {

class Navigation;

// Walks its node over the scene's navigation mesh (Navigation), stepped in the AfterUpdate phase.
//
// While enabled and not stopped the agent owns its node's position: it keeps the node on the mesh,
// walks it along the path with acceleration and braking, turns it toward where it walks, and keeps
// it apart from other agents. A move made by someone else (a tween, a teleport) is taken over at
// the next step, snapped onto the mesh. A disabled agent leaves the node alone; enabling it snaps
// the node onto the mesh. A stopped agent leaves the node alone too (so a tween may sink it below
// the ground) but other agents still keep clear of where it stood.
//
// Paths are planned at once, so a new destination is walked, and RemainingDistance is right, from
// the call on; PathPending() is always false.
class NavAgent : public Component {
  public:
    float speed = 3.5f;            // world units per second, >= 0: top walking speed
    float acceleration = 8.0f;     // world units per second squared, > 0: speeding up and braking
    float angularSpeed = 360.0f;   // degrees per second, >= 0: fastest turn toward the walking direction
    float radius = 0.5f;           // world units, >= 0: two agents keep the sum of their radii apart
    float stoppingDistance = 0.0f; // world units, >= 0: the walk ends this far short of the path's end

    // Plans a path to the reachable point of the mesh nearest `target` and walks it. A target at
    // the agent's own position (or within the stopping distance) stops the agent there at once.
    // False, with a log line, when the agent is disabled or there is no mesh to stand on.
    // Does not clear the stopped flag.
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return destination; }

    // A stopped agent stands still at once and keeps its path for when it is started again.
    bool IsStopped() const { return stopped; }
    void SetStopped(bool on);

    // Path length left, world units: while walking, from where the agent is along the rest of the
    // path; once the walk has ended, the length that was left then (0 at the end itself, whatever
    // pushes from other agents did since); 0 without a path.
    float RemainingDistance() const;
    // From SetDestination until ResetPath, Warp or disabling.
    bool HasPath() const { return !path.corners.empty(); }
    bool PathPending() const { return false; }
    // Walking toward the end of the path (not arrived, not stopped).
    bool IsWalking() const { return walking && !stopped; }
    bool IsOnNavMesh() const { return placed; }
    const NavPath& Path() const { return path; }
    // World units per second along the path this frame; zero when standing.
    Vec3 Velocity() const { return IsWalking() ? velocity : Vec3{}; }

    // Puts the agent and its node at the mesh point nearest `position` and drops the path.
    bool Warp(Vec3 position);
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Navigation;
    Navigation& Nav() const;
    bool EnsurePlaced();
    bool Place(Vec3 near, bool moveNode);
    void Replan();
    void Arrive();
    float RemainingAlongPath() const;
    void Walk(float dt);
    void Settle(float dt);
    void WatchProgress(float dt);

    NavLocation location;
    bool placed = false;
    unsigned meshVersion = 0;
    NavPath path;
    std::vector<float> restAfter; // path length from each corner to the end
    size_t nextCorner = 0;
    bool walking = false;
    bool replan = false;
    bool stopped = false;
    float currentSpeed = 0.0f;
    float remainingAtArrival = 0.0f;
    Vec3 destination;
    Vec3 velocity;
    Vec3 written; // node position as last written, to notice moves made by others
    Vec3 push;    // separation from other agents this step
    float closestLeft = 0.0f; // the least way left since the path was planned, world units
    float heldSeconds = 0.0f; // walking without getting closer than closestLeft
};

} // namespace dh
