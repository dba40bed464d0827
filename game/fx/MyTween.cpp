#include "game/fx/MyTween.h"

#include "engine/scene/NodePool.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace dh {

void MyTween::AddCurveMove(std::shared_ptr<CurveMove> curveMove) {
    if (!curveMove)
        return;
    // The flight fires its own completion, so it is alive whenever this runs; the scene's
    // driver is the one that holds it. Bare pointers keep the callback allocation-free.
    curveMove->onComplite.Add([flight = curveMove.get()] {
        if (MyTween* driver = MyTween::Instance())
            driver->Clear(*flight);
    });
    curveMoves.push_back(std::move(curveMove));
}

std::shared_ptr<CurveMove> MyTween::MakeCurveMove(const Curve& animationCurve,
                                                  const Curve& animationCurveLinear,
                                                  SceneNode* currentTransform, std::optional<Vec3> startPoint,
                                                  SceneNode* target, float timeAnim) {
    for (size_t i = 0; i < finishedMoves.size(); ++i) {
        if (finishedMoves[i].use_count() != 1)
            continue;
        std::shared_ptr<CurveMove> flight = std::move(finishedMoves[i]);
        finishedMoves.erase(finishedMoves.begin() + static_cast<std::ptrdiff_t>(i));
        flight->Restart(animationCurve, animationCurveLinear, currentTransform, startPoint, target, timeAnim);
        return flight;
    }
    return std::make_shared<CurveMove>(animationCurve, animationCurveLinear, currentTransform, startPoint,
                                       target, timeAnim);
}

void MyTween::Clear(const CurveMove& curveMove) {
    auto it = std::find_if(curveMoves.begin(), curveMoves.end(),
                           [&](const std::shared_ptr<CurveMove>& m) { return m->Equals(curveMove); });
    if (it == curveMoves.end())
        return;
    finishedMoves.push_back(std::move(*it));
    curveMoves.erase(it);
}

void MyTween::OnUpdate() {
    // What the callbacks of a removed flight hold is let go once its own calls are over,
    // as when it was freed.
    for (const std::shared_ptr<CurveMove>& finished : finishedMoves)
        if (finished.use_count() == 1) {
            finished->onComplite.Clear();
            finished->onPlay.Clear();
        }
    for (size_t i = 0; i < curveMoves.size(); ++i) {
        // Held here so that a flight removed by its own completion lives to the end of its step.
        std::shared_ptr<CurveMove> curveMove = curveMoves[i];
        if (!curveMove->target) {
            // A pooled piece goes back to the scene's pool; anything else is destroyed there.
            if (SceneNode* moved = curveMove->currentTransform.Get())
                GetScene().System<NodePool>().PutBack(*moved);
            Clear(*curveMove);
        }
        curveMove->SetPosition();
    }
}

} // namespace dh
