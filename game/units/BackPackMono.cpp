#include "game/units/BackPackMono.h"

#include "engine/log/Log.h"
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
        Ref<SceneNode> piece = points[static_cast<size_t>(i)].resurce;
        if (!piece)
            continue;
        auto flight =
            std::make_shared<CurveMove>(curveY, curveLinear, piece.Get(), std::nullopt, box, FLIGHT_SECONDS);
        flight->SetDelay(static_cast<float>(i) * FLIGHT_STAGGER);
        flight->useDif = false;
        if (i == last && onFirstComplite)
            flight->onComplite.Add(onFirstComplite);
        flight->onComplite.Add([piece] {
            if (SceneNode* node = piece.Get())
                Destroy(*node);
        });
        // From its departure on the piece no longer follows the unit.
        flight->onPlay.Add([piece] {
            if (SceneNode* node = piece.Get())
                node->SetParent(nullptr, true);
        });
        driver->AddCurveMove(std::move(flight));
    }
}

} // namespace dh
