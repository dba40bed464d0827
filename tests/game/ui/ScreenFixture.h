#pragma once

#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/SaveKeys.h"
#include "game/scene/GameScene.h"
#include "game/ui/BuyButtonMono.h"
#include "game/ui/MainUI.h"
#include "game/ui/TutorialManager.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dh::test {

// The whole game with the player's eye on the screen: buttons are found by the node
// names that scripts use, and pressed with the finger.
class ScreenFixture : public GameFixture {
protected:
    static constexpr float SLIDE_IN = 1.6f; // seconds: a little more than the boat's slide

    // Stored as a player would have left them before this launch.
    static void Store(std::string_view key, int value) {
        Prefs::SetInt(key, value);
        Prefs::Save();
    }
    void WaitForTheBoat() { Seconds(SLIDE_IN); }

    static MergeManager& Board() { return *MergeManager::Instance(); }
    static MoneyManager& Money() { return *MoneyManager::Instance(); }
    static MainUI& Ui() { return *MainUI::Instance(); }

    Button& ButtonNamed(std::string_view name) const {
        SceneNode* node = scene->FindNode(name);
        Button* button = node ? node->GetComponent<Button>() : nullptr;
        if (!button)
            throw std::runtime_error("no button named " + std::string(name));
        return *button;
    }
    BuyButtonMono& BuyButtonNamed(std::string_view name) const {
        BuyButtonMono* buy = ButtonNamed(name).Node().GetComponent<BuyButtonMono>();
        if (!buy)
            throw std::runtime_error(std::string(name) + " is not a buy button");
        return *buy;
    }
    void Press(std::string_view name) { Click(ButtonNamed(name)); }
    bool Visible(std::string_view name) const { return ButtonNamed(name).Node().ActiveInHierarchy(); }
    bool Clickable(std::string_view name) const { return ButtonNamed(name).IsClickable(); }
    std::string PriceOf(std::string_view name) const { return BuyButtonNamed(name).priceText->GetText(); }
    bool WindowShown(std::string_view name) const {
        SceneNode* node = scene->FindNode(name);
        return node && node->ActiveInHierarchy();
    }
};

} // namespace dh::test
