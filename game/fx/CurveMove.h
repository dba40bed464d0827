#pragma once

#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/core/MulticastCallback.h"

#include <cstdint>
#include <optional>
#include <string>

namespace dh {

// One flight of a node toward another node along two profile curves (horizontal and
// height), with a start delay, start and completion notifications and a rotation blend
// toward the destination. A second mode evaluates a quadratic Bezier path through the
// control point B, for owners that drive a flight themselves.
//
// Times are game seconds. Progress t = (now - startTime - delay) / timeAnim.
class CurveMove {
public:
    // Curve mode. `target` is read every frame, so a moving destination is followed.
    CurveMove(Curve animationCurve, Curve animationCurveLinear, SceneNode* currentTransform,
              std::optional<Vec3> startPoint, SceneNode* target, float timeAnim);
    // Bezier mode toward a fixed position; no curves, no target node.
    CurveMove(SceneNode* currentTransform, std::optional<Vec3> startPoint, Vec3 targetPos, float timeAnim);

    // Flights have an identity (the node they move) and callbacks that refer to them.
    CurveMove(const CurveMove&) = delete;
    CurveMove& operator=(const CurveMove&) = delete;

    // Starts over as the curve-mode constructor makes a flight, callbacks dropped, keeping
    // the room of its curves and callback lists: the driver reuses finished flights.
    void Restart(const Curve& animationCurve, const Curve& animationCurveLinear, SceneNode* currentTransform,
                 std::optional<Vec3> startPoint, SceneNode* target, float timeAnim);

    CurveMove& SetTime(float timeAnim);
    CurveMove& SetB(Vec3 B);
    CurveMove& SetDelay(float delay);
    CurveMove& SetTarget(SceneNode* target);

    // Advances the flight for the current frame: nothing while delayed or once the
    // moved node is gone; the first active frame takes the node's position as the start.
    void SetPosition();
    // Curve-mode position for the current game time. Fires due notifications and blends
    // the moved node's rotation toward the target's. Completion fires on every call past
    // the end (the driver removes the flight on the first); the origin once the target is gone.
    Vec3 GetPoint();
    // Bezier-mode position for the current game time; fires due notifications, each once.
    Vec3 GetNewPoint();
    // Quadratic Bezier point with control point b; t is clamped to [0, 1].
    static Vec3 GetSmoothPoint(Vec3 a, Vec3 b, Vec3 c, float t);

    // The instance id of the moved node: two flights of the same node are equal.
    uint64_t GetHashCode() const { return movedNodeId; }
    bool Equals(const CurveMove& other) const { return GetHashCode() == other.GetHashCode(); }
    bool operator==(const CurveMove& other) const { return Equals(other); }
    std::string ToString() const { return std::to_string(GetHashCode()); }

private:
    // Progress before clamping.
    float RawProgress() const;
    // The start of the path; a flight evaluated before it captured one starts where the node stands.
    Vec3 StartOrCurrent() const;

    Curve animationCurve;      // height profile over t
    Curve animationCurveLiner; // horizontal profile over t

public:
    Ref<SceneNode> currentTransform; // the node being moved
    Ref<SceneNode> target;           // destination node; none in Bezier mode

private:
    Vec3 targetPos;                 // Bezier mode's destination when there is no target node
    std::optional<Vec3> startPoint; // filled on the first active frame when not given
    float timeAnim = 1.0f;          // seconds, > 0; 0 or less completes at once
    double startTime = 0.0;         // game time at construction, seconds
    float delay = 0.0f;             // seconds before the flight begins, >= 0

public:
    MulticastCallback onComplite;
    MulticastCallback onPlay;

private:
    bool callOnce = false;  // onPlay has fired
    bool callOnce2 = false; // onComplite has fired (Bezier mode)

public:
    Vec3 B;             // Bezier control point
    bool useDif = true; // height mode: true = curve is the share of the height difference,
                        // false = straight climb with the curve added on top as an arc

private:
    uint64_t movedNodeId = 0; // kept so that a flight stays comparable after its node is gone
};

} // namespace dh
