#include "game/board/MergeManager.h"

#include "game/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace dh {
namespace {

using test::BoardFixture;

class BoardRestore : public BoardFixture {};

// A resumed level reads "UnitsSave", which is outside input. Whatever the file holds, the
// board starts: a record that cannot be read at all gives a fresh board (the starter
// woodcutter); an entry that cannot be placed is left out with a log line, and a record
// whose entries were all left out gives a fresh board too. A record saved empty stays
// empty. The first boat has six cells here, of which three are open.
TEST_F(BoardRestore, DamagedSavedBoardsNeverStopTheBoard) {
    const std::string good = R"({"gridIndex":1,"id":"2","unitLevel":1})";
    auto record = [](const std::string& entries) {
        return R"({"levelNumber":0,"mergePanelUnits":[)" + entries + "]}";
    };
    const std::vector<std::string> fresh{"fresh"};
    const std::vector<std::string> goodOnly{"1:2/1"};
    struct Case {
        const char* what;
        std::optional<std::string> file; // none: no file at all
        std::vector<std::string> board;  // "fresh": one starter woodcutter on an open cell
        const char* logged;              // part of a line that must be logged, or ""
    };
    const Case cases[] = {
        {"no file", std::nullopt, fresh, ""},
        {"an empty file", "", fresh, "UnitsSave"},
        {"a truncated file", R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":0,)", fresh, "UnitsSave"},
        {"not JSON", "deckhands", fresh, "UnitsSave"},
        {"an array instead of a record", "[]", fresh, "UnitsSave"},
        {"a list of the wrong type", R"({"mergePanelUnits":"1"})", fresh, "mergePanelUnits"},
        {"saved empty", record(""), {}, ""},
        {"unknown keys", R"({"x":1,"mergePanelUnits":[)" + good + R"(],"y":[]})", goodOnly, ""},
        {"an index of the wrong type", record(R"({"gridIndex":"0","id":"1","unitLevel":0},)" + good),
         goodOnly, "gridIndex"},
        {"a level of the wrong type", record(R"({"gridIndex":0,"id":"1","unitLevel":0.5},)" + good), goodOnly,
         "unitLevel"},
        {"a kind of the wrong type", record(R"({"gridIndex":0,"id":1,"unitLevel":0},)" + good), goodOnly,
         "id"},
        {"an entry that is no record", record("7," + good), goodOnly, "mergePanelUnits[0]"},
        {"a negative index", record(R"({"gridIndex":-1,"id":"1","unitLevel":0},)" + good), goodOnly,
         "mergePanelUnits[0]"},
        {"an index beyond the boat", record(R"({"gridIndex":6,"id":"1","unitLevel":0},)" + good), goodOnly,
         "names cell 6, which this boat does not have"},
        {"an unknown kind", record(R"({"gridIndex":0,"id":"7","unitLevel":0},)" + good), goodOnly,
         "saved unit of kind \"7\" level 0 on cell 0 is not in the catalogue"},
        {"a kind that differs only by a leading zero",
         record(R"({"gridIndex":0,"id":"01","unitLevel":0},)" + good), goodOnly,
         "saved unit of kind \"01\" level 0 on cell 0 is not in the catalogue"},
        {"a level beyond the ladder", record(R"({"gridIndex":0,"id":"1","unitLevel":10},)" + good), goodOnly,
         "saved unit of kind \"1\" level 10 on cell 0 is not in the catalogue"},
        {"two units on one cell", record(good + R"(,{"gridIndex":1,"id":"1","unitLevel":0})"), goodOnly,
         "already taken"},
        {"every entry unusable", record(R"({"gridIndex":0,"id":"7","unitLevel":0},{"gridIndex":9,"id":"1"})"),
         fresh, "no saved unit could be placed"},
        {"every entry of the wrong type", record(R"({"gridIndex":"0"},{"id":[]})"), fresh,
         "no saved unit could be placed"},
        // Restores do not test the cell: a unit saved on a closed cell stands there.
        {"a unit on a closed cell", record(R"({"gridIndex":4,"id":"1","unitLevel":0})"), {"4:1/0"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreResumableLevel(0);
        DataFolder::Delete("UnitsSave.json");
        if (c.file)
            DataFolder::Write("UnitsSave.json", *c.file);
        LogCapture log;
        Launch();
        std::vector<std::string> board = Occupied();
        if (c.board == fresh) {
            ASSERT_EQ(board.size(), 1u);
            std::vector<Unit*> units = Board().GetAllUnits();
            EXPECT_EQ(units.front()->id, "1");
            EXPECT_EQ(units.front()->level, 0);
            EXPECT_LT(Board().GetUnitsOnGrid().begin()->first, CurrentBoat().upgradeStep);
        } else {
            EXPECT_EQ(board, c.board);
        }
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Lines());
        }
        // Whatever was restored, the board plays on: it saves and a unit can be bought.
        Board().BuyUnit("1");
        ASSERT_TRUE(SavedBoard());
        EXPECT_EQ(SavedBoard()->mergePanelUnits.size(), Board().GetUnitsOnGrid().size());
    }
}

} // namespace
} // namespace dh
