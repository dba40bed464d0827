#pragma once

#include "engine/math/Curve.h"
#include "game/core/SingletonMono.h"
#include "game/fx/CurveMove.h"

#include <memory>
#include <optional>
#include <vector>

namespace dh {

// Drives every registered curve flight once per frame and drops a flight when it
// completes or when its destination is gone (then the moved node is destroyed too).
class MyTween : public SingletonMono<MyTween> {
public:
    // Appends the driver's own removal to the flight's completion notification, after
    // whatever the user attached, then registers the flight. A null flight is ignored.
    void AddCurveMove(std::shared_ptr<CurveMove> curveMove);
    // A curve-mode flight for AddCurveMove, as its constructor makes one: a finished flight
    // that nobody holds any more, started over, or a new one. Pieces fly many a second in
    // a harvest, so their flights are reused.
    std::shared_ptr<CurveMove> MakeCurveMove(const Curve& animationCurve, const Curve& animationCurveLinear,
                                             SceneNode* currentTransform, std::optional<Vec3> startPoint,
                                             SceneNode* target, float timeAnim);
    // Registered flights in registration order.
    const std::vector<std::shared_ptr<CurveMove>>& CurveMoves() const { return curveMoves; }

    // One pass by position: a flight removed during the pass closes the gap, so the one
    // after it moves on the next frame.
    void OnUpdate() override;

private:
    // Removes the first registered flight equal to `curveMove` (the same moved node).
    void Clear(const CurveMove& curveMove);

    std::vector<std::shared_ptr<CurveMove>> curveMoves;
    // Removed flights, held until no call of theirs is running and nobody else holds them.
    std::vector<std::shared_ptr<CurveMove>> finishedMoves;

public:
    // The shared profiles users pass to new flights (default height mode), over progress
    // 0 to 1. Both run from 0 to 1 so that a flight lands on its destination; the scene
    // may author others that keep those ends.
    Curve curveY = Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}); // eased climb
    Curve curveLinear = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

} // namespace dh
