// The boat under the board: loading the boat of the stored level, opening its cells one
// by one, and replacing it by the next boat while the units keep their grid indexes.
#include "game/board/MergeManager.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/board/MoneyManager.h"
#include "game/flow/SaveKeys.h"
#include "game/fx/HapticsManager.h"
#include "game/fx/SoundManager.h"
#include "game/island/Level.h"
#include "game/island/LevelRandom.h"
#include "game/ui/MainUI.h"

#include <algorithm>

namespace dh {

namespace {

constexpr std::string_view TAG = "board";

} // namespace

const BoatTemplate* MergeManager::FindBoatTemplate(int levelBoat) const {
    auto it = std::find_if(boatsPrefabs.begin(), boatsPrefabs.end(),
                           [&](const BoatTemplate& boat) { return boat.level == levelBoat; });
    return it == boatsPrefabs.end() ? nullptr : &*it;
}

void MergeManager::LoadBoat(int levelBoat) {
    const BoatTemplate* boat = FindBoatTemplate(levelBoat);
    // Only a damaged "boat" key names a level beyond the boats: the nearest boat that
    // exists is loaded instead, so that the board still has a deck. The key is left alone.
    if (!boat && !boatsPrefabs.empty()) {
        int nearest = std::clamp(levelBoat, 0, static_cast<int>(boatsPrefabs.size()) - 1);
        LogTagged(TAG, "no boat of level " + std::to_string(levelBoat) + "; loading level " +
                           std::to_string(nearest));
        boat = FindBoatTemplate(nearest);
    }
    if (!boat) {
        LogTagged(TAG, "no boat of level " + std::to_string(levelBoat) + "; the board has no boat");
        return;
    }
    SceneNode* anchor = boatPoint.Get();
    SceneNode& node = anchor ? GetScene().Spawn(boat->tpl, anchor->Position(), anchor->Rotation(), anchor)
                             : GetScene().Spawn(boat->tpl, nullptr);
    currentBoat = node.GetComponent<Boat>();
    if (!currentBoat) {
        LogTagged(TAG, "boat template " + boat->tpl.name + " has no Boat");
        return;
    }
    currentBoat->Init();
}

int MergeManager::BoatLevel() const {
    const int stored = Prefs::GetInt(PREF_BOAT);
    return std::clamp(stored, 0, std::max(static_cast<int>(boatsPrefabs.size()) - 1, 0));
}

bool MergeManager::HaveNextBoat() const {
    return BoatLevel() < static_cast<int>(boatsPrefabs.size()) - 1;
}

int MergeManager::GetPriceBoat() const {
    if (!HaveNextBoat())
        return 0;
    const BoatTemplate* next = FindBoatTemplate(BoatLevel() + 1);
    return next ? next->price : 0;
}

bool MergeManager::CanBuyBoat() const {
    MoneyManager* money = MoneyManager::Instance();
    return HaveNextBoat() && money && money->CanBuy(GetPriceBoat());
}

void MergeManager::BuyNewBoat() {
    if (!HaveNextBoat())
        return;
    int levelBoat = BoatLevel() + 1;
    Prefs::SetInt(PREF_BOAT, levelBoat);
    Prefs::Save();
    BuyBoat(levelBoat);
    PlayGameSound(GameSound::BoatBought);
    PlayGameHaptic(GameHaptic::Purchase);
    if (MainUI* ui = MainUI::Instance()) {
        ui->ShowBuyButtons(true);
        if (ui->buyButtonsPanel)
            ui->buyButtonsPanel->CheckButtons();
    }
    if (auto* island = dynamic_cast<LevelRandom*>(Level::Instance()))
        island->SetPircePosition();
}

void MergeManager::BuyBoat(int levelBoat) {
    const BoatTemplate* boat = FindBoatTemplate(levelBoat);
    if (!boat)
        return;
    if (MoneyManager* money = MoneyManager::Instance())
        money->Buy(boat->price);
    // The crew leaves with the old hull standing on its cells: a held unit or one still
    // gliding would be left behind at sea.
    if (newBoatSail)
        newBoatSail->Land();
    LetGoOfSelected();
    PlaceUnitsOnCells();
    std::map<int, Unit*> units = GetUnitsOnGrid();
    Ref<Boat> oldBoat = currentBoat;
    currentBoat.Reset();
    LoadBoat(levelBoat);
    if (!currentBoat) {
        if (oldBoat)
            Destroy(oldBoat->Node());
        return;
    }
    const std::vector<Ref<GridItem>>& cells = currentBoat->GridItems();
    std::vector<std::pair<int, Unit*>> homeless;
    for (const auto& [gridIndex, unit] : units) {
        if (gridIndex < static_cast<int>(cells.size()) && cells[static_cast<size_t>(gridIndex)])
            cells[static_cast<size_t>(gridIndex)]->unit = unit;
        else
            homeless.emplace_back(gridIndex, unit);
    }
    // Our boats only grow; a smaller one would leave these units without their cell, so
    // each takes the nearest free one, after every unit that keeps its index has its own.
    for (const auto& [gridIndex, unit] : homeless) {
        LogTagged(TAG, "the new boat has no cell " + std::to_string(gridIndex) +
                           "; its unit moves to the nearest free cell");
        SetToNearestFreeGrid(*unit);
        GetScene().System<Tweens>().KillTweensOf(unit->Node()); // it steps over with the others
    }
    // The saved board names cells by index: one that moved would be lost on a relaunch.
    if (!homeless.empty())
        Save();
    if (oldBoat && newBoatSail && mergeOpen) {
        newBoatSail->Begin(*oldBoat, *currentBoat, [this] { PlaceUnitsOnCells(); });
    } else {
        if (oldBoat)
            Destroy(oldBoat->Node());
        PlaceUnitsOnCells();
    }
}

const Boat* MergeManager::BoatOnShow() const {
    if (const Boat* leaving = newBoatSail ? newBoatSail->Leaving() : nullptr)
        return leaving;
    return currentBoat.Get();
}

void MergeManager::PlaceUnitsOnCells() {
    if (!currentBoat)
        return;
    Tweens& tweens = GetScene().System<Tweens>();
    for (const auto& [gridIndex, unit] : GetUnitsOnGrid()) {
        tweens.KillTweensOf(unit->Node());
        unit->Node().SetPosition(currentBoat->GridItems()[static_cast<size_t>(gridIndex)]->Node().Position() +
                                 highOffset);
    }
}

bool MergeManager::CanUpgradeBoat() const {
    return currentBoat && currentBoat->CanUpgrade();
}

int MergeManager::GetPriceBoatUpgrade() const {
    return currentBoat ? currentBoat->PriceUpgrade() : 0;
}

void MergeManager::UpgradeBoat() {
    // The button may still show for a moment after the last cell opened (the tutorial
    // shows it without asking); opening a cell that does not exist would charge for nothing.
    if (!CanUpgradeBoat()) {
        LogTagged(TAG, "the boat has no closed cell left; nothing bought");
        return;
    }
    currentBoat->Upgrade();
    PlayGameSound(GameSound::CellOpened);
    PlayGameHaptic(GameHaptic::Purchase);
    if (MoneyManager* money = MoneyManager::Instance())
        money->Buy(currentBoat->PriceUpgrade());
}

} // namespace dh
