/*
 * Opening shows the window and pauses the scene, and resuming undoes both. Each switch flips a
 * setting on its manager and then has all three captions written again from the managers' state,
 * so the panel keeps no copy of a setting that could drift from the real one.
 */
#include "game/ui/PausePanel.h"

#include "engine/scene/Scene.h"
#include "game/fx/HapticsManager.h"
#include "game/fx/SoundManager.h"
#include "game/ui/MainUI.h"

namespace dh {

void PausePanel::Open() {
    if (window)
        window->SetActive(true);
    // Refreshed at every opening, since a setting may have changed while the window was closed.
    ShowSwitches();
    GetScene().SetPaused(true);
}

void PausePanel::Resume() {
    if (window)
        window->SetActive(false);
    GetScene().SetPaused(false);
}

void PausePanel::ToggleSound() {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->SetSoundOn(!sounds->SoundOn());
    ShowSwitches();
}

void PausePanel::ToggleMusic() {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->SetMusicOn(!sounds->MusicOn());
    ShowSwitches();
}

void PausePanel::ToggleVibration() {
    if (HapticsManager* haptics = HapticsManager::Instance())
        haptics->SetVibrationOn(!haptics->VibrationOn());
    ShowSwitches();
}

void PausePanel::RestartLevel() {
    if (MainUI* ui = MainUI::Instance())
        ui->Restart();
}

void PausePanel::ShowSwitches() {
    // If a manager is absent, its captions read as on, and its switches change nothing.
    SoundManager* sounds = SoundManager::Instance();
    if (soundCaption)
        soundCaption->SetText(!sounds || sounds->SoundOn() ? soundOn : soundOff);
    if (musicCaption)
        musicCaption->SetText(!sounds || sounds->MusicOn() ? musicOn : musicOff);
    HapticsManager* haptics = HapticsManager::Instance();
    if (vibrationCaption)
        vibrationCaption->SetText(!haptics || haptics->VibrationOn() ? vibrationOn : vibrationOff);
}

} // namespace dh
