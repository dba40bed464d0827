#pragma once

#include "engine/math/Curve.h"
#include "game/core/SingletonMono.h"
#include "game/fx/CurveMove.h"

#include <memory>
#include <vector>

namespace dh {

// Drives every registered curve flight once per frame and drops a flight when it
// completes or when its destination is gone (then the moved node is destroyed too).
class MyTween : public SingletonMono<MyTween> {
  public:
    // Appends the driver's own removal to the flight's completion notification, after
    // whatever the user attached, then registers the flight. A null flight is ignored.
    void AddCurveMove(std::shared_ptr<CurveMove> curveMove);
    // Registered flights in registration order.
    const std::vector<std::shared_ptr<CurveMove>>& CurveMoves() const { return curveMoves; }

    // One pass by position: a flight removed during the pass closes the gap, so the one
    // after it moves on the next frame.
    void OnUpdate() override;

  private:
    // Removes the first registered flight equal to `curveMove` (the same moved node).
    void Clear(const CurveMove& curveMove);

    std::vector<std::shared_ptr<CurveMove>> curveMoves;

  public:
    Curve curveY;      // shared height profile for new flights; authored
    Curve curveLinear; // shared horizontal profile for new flights; authored
};

} // namespace dh
