#include "engine/ui/RectTransform.h"
#include "game/board/MergeManager.h"
#include "game/flow/LevelSave.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/UnitsSave.h"
#include "game/ui/UnitPanel.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dh {
namespace {

// Units stand close on the deck, so the player often sees only a unit's head and label
// above the unit in front of it: a press anywhere on what shows of a unit picks it up.
class PickUp : public test::GameFixture {
protected:
    // The level resumes with one woodcutter of `level` on the first cell.
    void LaunchWithWoodcutter(int level) {
        UnitsSave board;
        board.mergePanelUnits.push_back({0, "1", level});
        ReadWriteJson().WriteToDisk(board, SAVE_UNITS);
        LevelSave island;
        ReadWriteJson().WriteToDisk(island, SAVE_LEVEL);
        LaunchWithoutTutorial();
        ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
    }
    static Unit& Woodcutter() { return *MergeManager::Instance()->GetAllUnits().front(); }
    // The middle of the figure's head, as drawn: the figure grows with the unit's level.
    static Vec3 Head(Unit& unit) {
        const float scale = unit.Node().FindDescendant("Model")->LocalScale().y;
        return unit.Node().Position() + Vec3::Up() * (1.82f * scale);
    }
};

TEST_F(PickUp, APressOnTheHeadOrTheLabelPicksTheUnitUpAsOneOnItsFeetDoes) {
    struct Case {
        const char* what;
        int level;
        std::function<Vec2(Unit&)> at;
    };
    const std::vector<Case> cases = {
        {"its feet", 0, [](Unit& u) { return ScreenPointOf(u.Node().Position() + Vec3::Up() * 0.3f); }},
        {"the head of a first-level unit", 0, [](Unit& u) { return ScreenPointOf(Head(u)); }},
        {"the head of a fifth-level unit, which stands taller", 4,
         [](Unit& u) { return ScreenPointOf(Head(u)); }},
        {"its load label", 0, [](Unit& u) { return u.infoPanel->rectTransform->ScreenRect().Center(); }},
        {"the top edge of its load label", 2,
         [](Unit& u) {
             const Rect label = u.infoPanel->rectTransform->ScreenRect();
             return Vec2{label.Center().x, label.Center().y + 0.45f * label.Height()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchWithWoodcutter(c.level);
        Unit& unit = Woodcutter();
        ASSERT_EQ(unit.level, c.level);
        PressAt(c.at(unit));
        EXPECT_EQ(MergeManager::Instance()->selectedUnit.Get(), &unit);
        ReleaseAt(c.at(unit));
    }
}

TEST_F(PickUp, APressBesideTheUnitPicksNothingUp) {
    LaunchWithWoodcutter(0);
    Unit& unit = Woodcutter();
    const Rect label = unit.infoPanel->rectTransform->ScreenRect();
    PressAt({label.Center().x + label.Width(), label.Center().y});
    EXPECT_EQ(MergeManager::Instance()->selectedUnit.Get(), nullptr);
}

} // namespace
} // namespace dh
