/*
 * Polls the level manager and the island every frame rather than being told of changes. A dead
 * resource still counts in the totals but not in what is left, so both readings run down against
 * the whole island. Each text is rewritten only when its numbers differ from those last shown.
 */
#include "game/ui/IslandProgress.h"

#include "game/flow/LevelManager.h"
#include "game/island/Level.h"
#include "game/ui/ScreenLine.h"

#include <algorithm>
#include <string>

namespace dh {

void IslandProgress::OnLateUpdate() {
    if (const LevelManager* levels = LevelManager::Instance(); levels && levelText) {
        if (levels->currentLevel != shownLevel) {
            shownLevel = levels->currentLevel;
            levelText->SetText(FillLine(levelFormat, {std::to_string(shownLevel + 1)}));
        }
    }
    const Level* island = Level::Instance();
    if (!island)
        return;
    int left = 0, total = 0, stockLeft = 0, stockTotal = 0;
    for (const Ref<Resurce>& resource : island->Resurses()) {
        if (!resource)
            continue;
        const int full = std::max(resource->countResuceTotal, 0);
        ++total;
        left += resource->isDead ? 0 : 1;
        stockTotal += full;
        // Clamping keeps the bar within 0 to 1. Two resources of 10, one dead and one at 4, give 4
        // / 20 = 0.2 on the bar and "1 of 2" in the line.
        stockLeft += resource->isDead ? 0 : std::clamp(resource->countResuceCurrent, 0, full);
    }
    if (bar)
        bar->SetValue(stockTotal > 0 ? static_cast<float>(stockLeft) / static_cast<float>(stockTotal) : 0.0f);
    if (leftText && (left != shownLeft || total != shownTotal)) {
        shownLeft = left;
        shownTotal = total;
        leftText->SetText(FillLine(leftFormat, {std::to_string(left), std::to_string(total)}));
    }
}

} // namespace dh
