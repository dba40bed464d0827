#include "game/units/BackPackMono.h"

#include "engine/log/Log.h"
#include "engine/scene/NodePool.h"
#include "engine/scene/Scene.h"
#include "game/board/Boat.h"
#include "game/board/MergeManager.h"
#include "game/fx/CurveMove.h"
#include "game/fx/MyTween.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace dh {

namespace {

constexpr float FLIGHT_SECONDS = 0.75f; // each piece's flight to the box
constexpr float FLIGHT_STAGGER = 0.05f; // seconds between the departures of slots i and i + 1

SceneNode* ResourceBox() {
    MergeManager* board = MergeManager::Instance();
    Boat* boat = board ? board->CurrentBoat() : nullptr;
    return boat ? boat->BoxForResurces() : nullptr;
}

} // namespace

SceneNode* BackPackMono::GetPoint(int index) const {
    if (index < 0 || index >= static_cast<int>(points.size()))
        return nullptr;
    return points[static_cast<size_t>(index)].point.Get();
}

void BackPackMono::AddResurce(int index, SceneNode* resurce) {
    if (index < 0 || index >= static_cast<int>(points.size())) {
        LogTagged("units", "backpack of " + Node().Name() + " has no slot " + std::to_string(index) +
                               "; the piece is not recorded");
        return;
    }
    points[static_cast<size_t>(index)].resurce = resurce;
}

void BackPackMono::Finish(std::function<void()> onFirstComplite) {
    MyTween* driver = MyTween::Instance();
    if (!driver) {
        LogTagged("units", "no curve flight driver in the scene; backpack pieces stay where they are");
        return;
    }
    // A missing box is passed on as none: the driver then drops the flight and its piece.
    SceneNode* box = ResourceBox();
    const int last = static_cast<int>(points.size()) - 1;
    for (int i = last; i >= 0; --i) {
        // The slot lets go of its piece: pieces are reused, so a record left behind would
        // name a copy that has gone back to the pool and out again.
        SceneNode* piece = points[static_cast<size_t>(i)].resurce.Get();
        points[static_cast<size_t>(i)].resurce = nullptr;
        if (!piece)
            continue;
        std::shared_ptr<CurveMove> flight =
            driver->MakeCurveMove(curveY, curveLinear, piece, std::nullopt, box, FLIGHT_SECONDS);
        flight->SetDelay(static_cast<float>(i) * FLIGHT_STAGGER);
        flight->useDif = false;
        if (i == last && onFirstComplite)
            flight->onComplite.Add(onFirstComplite);
        // The flight fires its own callbacks, so a bare pointer to it is safe and keeps them
        // allocation-free. A landed piece goes back to the scene's pool (a piece from
        // elsewhere is destroyed there), and the flight lets go of it, so that a second
        // completion of the same flight cannot reach the piece once it is reused.
        flight->onComplite.Add([f = flight.get()] {
            if (SceneNode* node = f->currentTransform.Get()) {
                node->SetParent(nullptr, true);
                node->GetScene().System<NodePool>().PutBack(*node);
                f->currentTransform = nullptr;
            }
        });
        // From its departure on the piece no longer follows the unit.
        flight->onPlay.Add([f = flight.get()] {
            if (SceneNode* node = f->currentTransform.Get())
                node->SetParent(nullptr, true);
        });
        driver->AddCurveMove(std::move(flight));
    }
}

} // namespace dh
