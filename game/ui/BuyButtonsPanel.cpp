/*
 * Keeps the buy buttons in step with the money, the board's free space and the boat's progress.
 * OnStart runs Init once and then subscribes CheckButtons to money changes, while OnUpdate calls
 * it when the free space differs from the last check. Both Init and CheckButtons set clickability
 * first and finish in SetBoatButtons, which may override it for the boat button. Unit visibility
 * is separate and changes only through ShowBuyButtonByID.
 */
#include "game/ui/BuyButtonsPanel.h"

#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/SaveKeys.h"
#include "game/ui/TutorialManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace dh {

namespace {

constexpr std::string_view MINER_ID = "2";
// unitBoats holds one picture per boat level up to this one; later boats show the last.
constexpr int LAST_BOAT_PICTURE = 2;

void SetShown(BuyButtonMono* button, bool show) {
    if (button && button->button)
        button->button->Node().SetActive(show);
}

// The whole id must be one number that fits an int: "12" gives 12, while "2x" fails because
// parsing stops before the end.
bool ParseKind(std::string_view id, int& n) {
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), n);
    return error == std::errc() && end == id.data() + id.size();
}

} // namespace

void BuyButtonsPanel::OnStart() {
    Init();
    money = MoneyManager::Instance();
    if (!money) {
        LogTagged("buttons", "no money manager; the buy buttons will not follow the money");
        return;
    }
    // The listener holds a Ref it can test before use, which a bare this pointer would not allow.
    Ref<BuyButtonsPanel> self(this);
    moneyListener = money->AddOnMoneyChange([self] {
        if (self)
            self->CheckButtons();
    });
}

void BuyButtonsPanel::OnUpdate() {
    const MergeManager* board = MergeManager::Instance();
    // CheckButtons stores the new state in hadFreeSpace, so this fires once per change and not
    // every frame.
    if ((board && board->HaveFreeSpace()) != hadFreeSpace)
        CheckButtons();
}

void BuyButtonsPanel::OnDestroy() {
    if (money)
        money->RemoveOnMoneyChange(moneyListener);
}

// Appends the unit buttons to buyButtons without clearing it, so it must run only once or each
// unit would be listed twice.
void BuyButtonsPanel::Init() {
    for (const Ref<BuyButtonUnit>& unit : buyButtonUnits)
        buyButtons.push_back(unit);
    for (const Ref<BuyButtonMono>& button : buyButtons) {
        if (!button)
            continue;
        button->SetPrice();
        button->SetInteractable();
    }
    if (buyButtonBoat)
        buyButtonBoat->SetPrice();
    if (buyButtonUpgrade)
        buyButtonUpgrade->SetPrice();
    if (buyButtonBoat)
        buyButtonBoat->SetInteractable();
    if (buyButtonUpgrade)
        buyButtonUpgrade->SetInteractable();
    SetBoatButtons();
}

void BuyButtonsPanel::CheckButtons() {
    const MergeManager* board = MergeManager::Instance();
    bool free = board && board->HaveFreeSpace();
    hadFreeSpace = free;
    for (const Ref<BuyButtonMono>& button : buyButtons) {
        if (!button)
            continue;
        if (free)
            button->SetInteractable();
        else
            button->SetInteractable(false);
    }
    if (buyButtonBoat)
        buyButtonBoat->SetInteractable();
    if (buyButtonUpgrade)
        buyButtonUpgrade->SetInteractable();
    SetBoatButtons();
}

void BuyButtonsPanel::SetBoatButtons() {
    // While the tutorial runs, it alone decides whether the boat buttons show.
    if (const TutorialManager* tutorial = TutorialManager::Instance();
        tutorial && !tutorial->CanShowBoatButtons())
        return;
    const MergeManager* board = MergeManager::Instance();
    // An available upgrade takes precedence over the next boat. Both callers have already set the
    // upgrade button's clickability, so only its price is refreshed here.
    if (board && board->CanUpgradeBoat()) {
        SetShown(buyButtonBoat.Get(), false);
        SetShown(buyButtonUpgrade.Get(), true);
        if (buyButtonUpgrade)
            buyButtonUpgrade->SetPrice();
        return;
    }
    if (board && board->HaveNextBoat()) {
        SetShown(buyButtonBoat.Get(), true);
        if (buyButtonBoat) {
            buyButtonBoat->SetPrice();
            // Replaces the money-only answer the callers have just set, so this has to come after
            // their SetInteractable call.
            buyButtonBoat->SetInteractable(board->CanBuyBoat());
        }
        int k = board->BoatLevel();
        if (boatUnitImage) {
            // At boat level 0 the picture hides once ShowBuyButtonByID has recorded the miner
            // button as shown; at other levels it is visible.
            boatUnitImage->Node().SetActive(k != 0 || Prefs::GetInt(PREF_SHOW_MINER_BUTTON) != 1);
            if (!unitBoats.empty()) {
                // A short list lowers the limit: at boat level 5, three names give index 2 and two
                // names give index 1.
                int last = std::min(LAST_BOAT_PICTURE, static_cast<int>(unitBoats.size()) - 1);
                boatUnitImage->SetSprite(unitBoats[static_cast<size_t>(std::clamp(k, 0, last))]);
            }
        }
    } else {
        SetShown(buyButtonBoat.Get(), false);
    }
    SetShown(buyButtonUpgrade.Get(), false);
}

void BuyButtonsPanel::ShowBuyButtonByID(std::string_view id, bool show) {
    const MergeManager* board = MergeManager::Instance();
    // The saved boat level stands in when there is no board to ask.
    int k = board ? board->BoatLevel() : Prefs::GetInt(PREF_BOAT);
    auto it = std::find_if(buyButtonUnits.begin(), buyButtonUnits.end(),
                           [&](const Ref<BuyButtonUnit>& b) { return b && b->id == id; });
    if (it == buyButtonUnits.end())
        return;
    BuyButtonUnit& button = **it;
    if (id != MINER_ID) {
        // Kind "3" needs 3 - 1 <= k, so it appears from boat level 2. Subtracting in 64 bits keeps
        // even the smallest int from overflowing.
        int n = 0;
        // A kind that is not a number has no boat that unlocks it.
        bool unlocked = ParseKind(id, n) && int64_t{n} - 1 <= k;
        SetShown(&button, show && unlocked);
        return;
    }
    bool visible = show && Prefs::GetInt(PREF_LEVEL) > 0;
    // The pref is written only when the button really becomes visible, and hiding it later does
    // not clear the record.
    SetShown(&button, visible);
    if (visible)
        Prefs::SetInt(PREF_SHOW_MINER_BUTTON, 1);
}

} // namespace dh
