/*
 * One pass over the board's units does it all: each unit's label point is projected to the screen,
 * a label is spawned there, the money is credited and two tweens move and fade the text. The
 * credit comes before the label's parts are checked, so a template without text or rectangle costs
 * only the picture, not the payment.
 */
#include "game/ui/FinishUnitSellPanel.h"

#include "engine/log/Log.h"
#include "engine/physics/Camera.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTweens.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"

#include <string>

namespace dh {

void FinishUnitSellPanel::SetAll() {
    const Camera* cam = Camera::Main();
    const MergeManager* board = MergeManager::Instance();
    if (!board)
        return;
    Tweens& tweens = GetScene().System<Tweens>();
    for (const Unit* unit : board->GetAllUnits()) {
        Vec3 projected = cam ? cam->WorldToScreenPoint(unit->Node().Position() + LABEL_OFFSET) : Vec3{};
        Vec2 start{projected.x, projected.y};
        SceneNode& label = GetScene().Spawn(textPrfab, &Node());
        // Integer division drops the odd half, so a price of 25 pays 12. A unit without parameter
        // data sells for 0 and still gets a "+0" label.
        int p = unit->unitParamsData ? unit->unitParamsData->price / 2 : 0;
        if (MoneyManager* money = MoneyManager::Instance())
            money->Sell(p);
        Text* text = label.GetComponentInChildren<Text>(true);
        RectTransform* rect = label.GetComponent<RectTransform>();
        if (!text || !rect) {
            LogTagged("screen", "the sale label template has no text or no rectangle; no label shown");
            continue;
        }
        text->SetText(std::string("+").append(std::to_string(p)));
        rect->SetAnchoredPosition(start);
        float rise = static_cast<float>(Random::Range(RISE_MIN, RISE_MAX + 1));
        AnchorPosTo(tweens, *rect, start + Vec2{0.0f, rise}, RISE_SECONDS);
        // The fade outlasts the rise by half a second, so the label finishes fading at its highest
        // point.
        FadeTo(tweens, *text, 0.0f, FADE_SECONDS);
    }
}

} // namespace dh
