/*
 * Button handlers look up the board, the island or the level manager at the moment of the press
 * and pass the call on; if it is absent, the press is dropped, in some cases with a log line.
 * Windows and single buttons are switched through SetShown, while the unit buttons go by id to the
 * buy panel, which has its own rules for showing them.
 */
#include "game/ui/MainUI.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/board/MergeManager.h"
#include "game/flow/LevelManager.h"
#include "game/fx/HapticsManager.h"
#include "game/fx/SoundManager.h"
#include "game/island/Level.h"
#include "game/ui/TutorialManager.h"

namespace dh {

namespace {

constexpr std::string_view TAG = "screen";

// An unset node is skipped, so a screen may lack any of these parts.
void SetShown(const Ref<SceneNode>& node, bool show) {
    if (node)
        node->SetActive(show);
}

} // namespace

void MainUI::StartExtraction() {
    SetShown(mergeWindow, false);
    if (Level* island = Level::Instance())
        island->StartResourceExtraction();
    else
        LogTagged(TAG, "start pressed without an island; no run begins");
}

void MainUI::BuyUnit(const std::string& id) {
    if (MergeManager* board = MergeManager::Instance())
        board->BuyUnit(id);
}

void MainUI::BuyBoat() {
    if (MergeManager* board = MergeManager::Instance())
        board->BuyNewBoat();
}

void MainUI::UpgradeBoat() {
    if (MergeManager* board = MergeManager::Instance())
        board->UpgradeBoat();
}

void MainUI::CompliteLevel() {
    // The next level loads at the end of the frame; a second tap landing in the same
    // frame must not skip a level.
    SetShown(levelCompliteWindow, false);
    if (LevelManager* levels = LevelManager::Instance())
        levels->FinishLevel();
    else
        LogTagged(TAG, "continue pressed without a level manager; the level stays");
}

void MainUI::Restart() {
    GetScene().ReloadActive();
}

void MainUI::ShowMergeWindow(bool show) {
    // A registered tutorial controls the unit buttons itself, and switching all four here would
    // override its choice.
    if (!TutorialManager::Instance())
        ShowBuyButtons(show);
    SetShown(mergeWindow, show);
}

void MainUI::ShowBuyButtons(bool b) {
    for (std::string_view id : {"1", "2", "3", "4"})
        ShowBuyButton(id, b);
    // Queued after hiding as well as after showing, once for each call.
    Invoke([this] { CheckBuyButtons(); }, CHECK_BUY_BUTTONS_DELAY);
}

// This and the next three calls tie a name to a kind id: woodman "1", miner "2", army "3", army
// with gun "4". The ids must match those the panel knows.
void MainUI::ShowWoodmanButton(bool b) {
    ShowBuyButton("1", b);
}

void MainUI::ShowMinerButton(bool b) {
    ShowBuyButton("2", b);
}

void MainUI::ShowArmyButton(bool b) {
    ShowBuyButton("3", b);
}

void MainUI::ShowArmyGunButton(bool b) {
    ShowBuyButton("4", b);
}

void MainUI::ShowStartButton(bool b) {
    SetShown(startButton, b);
}

void MainUI::ShowBuyBoatButton(bool b) {
    SetShown(buyBoatButton, b);
}

void MainUI::ShowUpgradeBoatButton(bool b) {
    SetShown(upgradeBoatButton, b);
}

void MainUI::LevelComplite() {
    SetShown(levelCompliteWindow, true);
    PlayGameSound(GameSound::LevelComplete);
    PlayGameHaptic(GameHaptic::LevelComplete);
}

// Unlike LevelComplite, a loss plays a sound but no haptic.
void MainUI::ShowRestart() {
    SetShown(restartWindow, true);
    PlayGameSound(GameSound::LevelLost);
}

void MainUI::CheckBuyButtons() {
    if (buyButtonsPanel)
        buyButtonsPanel->CheckButtons();
}

// With `b` true this is a request: the panel's unlock rule may still keep the button hidden.
void MainUI::ShowBuyButton(std::string_view id, bool b) {
    if (buyButtonsPanel)
        buyButtonsPanel->ShowBuyButtonByID(id, b);
}

} // namespace dh
