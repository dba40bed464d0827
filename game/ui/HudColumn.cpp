/*
 * Compares the screen's width with its height every frame, but rewrites the node's anchors, pivot
 * and size only when the answer differs from the one last applied.
 */
#include "game/ui/HudColumn.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace dh {

void HudColumn::Place() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    const bool wanted = BesideTheDeck(GetScene().System<UiSystem>().ScreenSize());
    // `beside` starts as false, so without `placed` a portrait screen would look already laid out
    // on the first call.
    if (placed && wanted == beside)
        return;
    placed = true;
    beside = wanted;
    if (beside) {
        rect->SetAnchorMin({1.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetPivot({1.0f, 0.5f});
        // Both anchors share the right edge, so x here is the column's whole width, while y
        // stretches with the screen.
        rect->SetSizeDelta({Canvas::REFERENCE_RESOLUTION.x, 0.0f});
    } else {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

} // namespace dh
