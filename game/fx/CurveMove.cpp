/*
 * Works out from the game clock where a flying node is and when its notifications fire. In curve
 * mode SetPosition waits out the delay, captures the start and moves the node to what GetPoint
 * returns. In Bezier mode the owner calls GetNewPoint and places the node itself. Both modes take
 * their progress from RawProgress.
 */
#include "game/fx/CurveMove.h"

#include "engine/math/Quat.h"
#include "engine/time/Time.h"

#include <utility>

namespace dh {

CurveMove::CurveMove(Curve animationCurve_, Curve animationCurveLinear, SceneNode* currentTransform_,
                     std::optional<Vec3> startPoint_, SceneNode* target_, float timeAnim_)
    : animationCurve(std::move(animationCurve_)), animationCurveLiner(std::move(animationCurveLinear)),
      currentTransform(currentTransform_), target(target_), startPoint(startPoint_), timeAnim(timeAnim_),
      startTime(Time::Now()), movedNodeId(currentTransform_ ? currentTransform_->InstanceId() : 0) {}

CurveMove::CurveMove(SceneNode* currentTransform_, std::optional<Vec3> startPoint_, Vec3 targetPos_,
                     float timeAnim_)
    : currentTransform(currentTransform_), targetPos(targetPos_), startPoint(startPoint_),
      timeAnim(timeAnim_), startTime(Time::Now()),
      movedNodeId(currentTransform_ ? currentTransform_->InstanceId() : 0) {}

void CurveMove::Restart(const Curve& animationCurve_, const Curve& animationCurveLinear,
                        SceneNode* currentTransform_, std::optional<Vec3> startPoint_, SceneNode* target_,
                        float timeAnim_) {
    animationCurve = animationCurve_;
    animationCurveLiner = animationCurveLinear;
    currentTransform = currentTransform_;
    target = target_;
    targetPos = {};
    startPoint = startPoint_;
    timeAnim = timeAnim_;
    startTime = Time::Now();
    // What has no parameter here returns to its initial value; otherwise a reused flight would
    // keep its last delay, and a set callOnce would suppress onPlay.
    delay = 0.0f;
    onComplite.Clear();
    onPlay.Clear();
    callOnce = false;
    callOnce2 = false;
    B = {};
    useDif = true;
    movedNodeId = currentTransform_ ? currentTransform_->InstanceId() : 0;
}

CurveMove& CurveMove::SetTime(float timeAnim_) {
    timeAnim = timeAnim_;
    return *this;
}

CurveMove& CurveMove::SetB(Vec3 B_) {
    B = B_;
    return *this;
}

CurveMove& CurveMove::SetDelay(float delay_) {
    delay = delay_;
    return *this;
}

CurveMove& CurveMove::SetTarget(SceneNode* target_) {
    target = target_;
    return *this;
}

float CurveMove::RawProgress() const {
    // With startTime 10, delay 0.5 and timeAnim 2, time 11.5 gives 0.5 and time 10.2 gives -0.15.
    double elapsed = Time::Now() - startTime - delay;
    // A flight without duration is over as soon as it starts, rather than a 0 / 0 that
    // would put the node at no position at all.
    if (!(timeAnim > 0.0f))
        return elapsed < 0.0 ? -1.0f : 2.0f;
    return static_cast<float>(elapsed / timeAnim);
}

Vec3 CurveMove::StartOrCurrent() const {
    if (startPoint)
        return *startPoint;
    SceneNode* node = currentTransform.Get();
    return node ? node->Position() : Vec3{};
}

void CurveMove::SetPosition() {
    SceneNode* node = currentTransform.Get();
    if (Time::Now() - startTime - delay < 0.0 || !node)
        return;
    // Captured only after the delay, so a node moved while waiting starts from where it then
    // stands.
    if (!startPoint)
        startPoint = node->Position();
    node->SetPosition(GetPoint());
}

Vec3 CurveMove::GetPoint() {
    // The limit is 2 because completion is tested as t > 1, which a clamp to 1 would hide.
    // Progress 1.3 fires completion, then evaluates the curves at 1.
    float t = Clamp(RawProgress(), 0.0f, 2.0f);
    if (t > 1.0f) {
        onComplite.Fire();
        t = 1.0f;
    }
    // With timeAnim 2 this fires after about 0.02 seconds. A flight first evaluated past its end
    // fires onComplite before onPlay.
    if (t > 0.01f && !callOnce) {
        onPlay.Fire();
        callOnce = true;
    }
    SceneNode* destination = target.Get();
    if (!destination)
        return Vec3{};
    Vec3 end = destination->Position();
    Vec3 start = StartOrCurrent();
    float horizontal = animationCurveLiner.Evaluate(t);
    float height = animationCurve.Evaluate(t);
    float x = start.x + (end.x - start.x) * horizontal;
    float z = start.z + (end.z - start.z) * horizontal;
    // From y 1 to y 5 at t 0.5 with height 0.25, the first form gives 2 and the second 3.25. The
    // second lands on the target only if the height curve ends at 0.
    float y = useDif ? start.y + (end.y - start.y) * height : start.y + (end.y - start.y) * t + height;
    // Blending from the rotation the last frame left front-loads the turn; t = 1 lands on the target's.
    if (SceneNode* node = currentTransform.Get())
        node->SetRotation(Quat::Lerp(node->Rotation(), destination->Rotation(), t));
    return {x, y, z};
}

Vec3 CurveMove::GetNewPoint() {
    float t = Clamp01(RawProgress());
    // Clamped progress stays at 1 on later calls, so the flag is what keeps completion to one
    // firing.
    if (t >= 1.0f && !callOnce2) {
        onComplite.Fire();
        callOnce2 = true;
        t = 1.0f;
    }
    if (t > 0.01f && !callOnce) {
        onPlay.Fire();
        callOnce = true;
    }
    SceneNode* destination = target.Get();
    Vec3 end = destination ? destination->Position() : targetPos;
    return GetSmoothPoint(StartOrCurrent(), B, end, t);
}

Vec3 CurveMove::GetSmoothPoint(Vec3 a, Vec3 b, Vec3 c, float t) {
    float u = Clamp01(t);
    // Along one axis, a 0, b 4, c 10 and t 0.5 give p 2, q 7 and the result 4.5.
    Vec3 p = a + (b - a) * u;
    Vec3 q = b + (c - b) * u;
    return p + (q - p) * u;
}

} // namespace dh
