#include "game/fx/MyTween.h"

#include "engine/scene/Scene.h"

#include <algorithm>

namespace dh {

void MyTween::AddCurveMove(std::shared_ptr<CurveMove> curveMove) {
    if (!curveMove)
        return;
    Ref<MyTween> self(this);
    std::weak_ptr<CurveMove> flight = curveMove;
    curveMove->onComplite.Add([self, flight] {
        MyTween* driver = self.Get();
        std::shared_ptr<CurveMove> done = flight.lock();
        if (driver && done)
            driver->Clear(*done);
    });
    curveMoves.push_back(std::move(curveMove));
}

void MyTween::Clear(const CurveMove& curveMove) {
    auto it = std::find_if(curveMoves.begin(), curveMoves.end(),
                           [&](const std::shared_ptr<CurveMove>& m) { return m->Equals(curveMove); });
    if (it != curveMoves.end())
        curveMoves.erase(it);
}

void MyTween::OnUpdate() {
    for (size_t i = 0; i < curveMoves.size(); ++i) {
        // Held here so that a flight removed by its own completion lives to the end of its step.
        std::shared_ptr<CurveMove> curveMove = curveMoves[i];
        if (!curveMove->target) {
            if (SceneNode* moved = curveMove->currentTransform.Get())
                Destroy(*moved);
            Clear(*curveMove);
        }
        curveMove->SetPosition();
    }
}

} // namespace dh
