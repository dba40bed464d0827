/*
 * Checks relations inside the authored JSON. Unit ladders and prices are loaded again for each
 * fixture test, while boats.json is parsed directly and walked in order, with the previous boat's
 * figures carried along. Many checks compare neighbouring entries, so values can be retuned as
 * long as their order and spacing hold.
 */
#include "engine/log/Log.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/board/MergeData.h"
#include "game/board/ResurceData.h"

#include <gtest/gtest.h>

#include <set>

namespace dh {
namespace {

// The shipped catalogue, price list and boats: they must load without a single
// complaint and keep the promises the board and the economy rely on.
class AuthoredData : public ::testing::Test {
protected:
    void SetUp() override {
        LogCapture log;
        catalogue = MergeData::Load("catalogue.json");
        prices = ResurceData::Load("prices.json");
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
    std::unique_ptr<MergeData> catalogue;
    ResurceData prices;
};

TEST_F(AuthoredData, CatalogueHasFourKindsOfAtLeastFiveLevels) {
    ASSERT_EQ(catalogue->miners.size(), 4u);
    for (const char* id : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(catalogue->GetMaxLevelMiners(id));
        // Levels count from 0, so a highest level of 4 means five levels.
        EXPECT_GE(*catalogue->GetMaxLevelMiners(id), 4);
    }
}

TEST_F(AuthoredData, MergingIsWorthIt) {
    for (const Upgrades& ladder : catalogue->miners) {
        const auto& levels = ladder.minersLevelParams;
        // Written as n + 1 < size() because size() - 1 would wrap around for an empty ladder.
        for (size_t n = 0; n + 1 < levels.size(); ++n) {
            SCOPED_TRACE("kind " + ladder.id + " level " + std::to_string(n));
            const UnitParamsData& low = levels[n];
            const UnitParamsData& high = levels[n + 1];
            // Selling the merged unit pays more than selling the two it was made of.
            EXPECT_GT(high.price / 2, 2 * (low.price / 2));
            // Health and speed must rise with each level, while backpack and extraction may stay
            // equal. The harvested kinds must not change, so a merge never turns a worker to
            // another resource.
            EXPECT_GT(high.maxHealth, low.maxHealth);
            EXPECT_GT(high.velocityRun, low.velocityRun);
            EXPECT_GE(high.sizeBackpack, low.sizeBackpack);
            EXPECT_GE(high.countExtraction, low.countExtraction);
            EXPECT_EQ(high.targetResurses, low.targetResurses);
        }
    }
}

TEST_F(AuthoredData, WorkersHarvestPricedKindsAndSoldiersHarvestNothing) {
    for (const char* id : {"1", "2"}) {
        const UnitParamsData& worker = *catalogue->GetUnitParamsData(id, 0);
        // An empty list would let the loop below pass without checking a single price.
        ASSERT_FALSE(worker.targetResurses.empty()) << id;
        EXPECT_GT(worker.sizeBackpack, 0);
        for (const std::string& kind : worker.targetResurses)
            EXPECT_TRUE(prices.GetPrice(kind)) << kind;
    }
    EXPECT_EQ(catalogue->GetUnitParamsData("1", 0)->targetResurses, std::vector<std::string>{"wood"});
    EXPECT_EQ(catalogue->GetUnitParamsData("2", 0)->targetResurses, std::vector<std::string>{"stone"});
    for (const char* id : {"3", "4"})
        EXPECT_TRUE(catalogue->GetUnitParamsData(id, 0)->targetResurses.empty()) << id;
}

TEST_F(AuthoredData, AFirstWoodcutterEarnsTheNextOneInAFewTrips) {
    const UnitParamsData& starter = *catalogue->GetUnitParamsData("1", 0);
    // Income of one full backpack of wood. With a backpack of 5 and a price of 2, for example, a
    // trip earns 10 and the starter may cost at most 30.
    int perTrip = starter.sizeBackpack * *prices.GetPrice("wood");
    EXPECT_LE(starter.price, 3 * perTrip);
    // Unit kinds unlock in order, each dearer than the one before.
    for (int kind = 1; kind < 4; ++kind)
        EXPECT_LT(catalogue->GetUnitParamsData(std::to_string(kind), 0)->price,
                  catalogue->GetUnitParamsData(std::to_string(kind + 1), 0)->price);
}

// Gives a vector only for an array of exactly three numbers, and nullopt for anything else, so the
// conversions at the end see nothing but numbers.
std::optional<Vec3> ReadVec3(const Json& j) {
    if (!j.is_array() || j.size() != 3)
        return std::nullopt;
    for (const Json& c : j)
        if (!c.is_number())
            return std::nullopt;
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

TEST(AuthoredBoats, GrowFromBoatToBoatWithCellsOnTheDeck) {
    std::optional<std::string> text = LoadTextResource("boats.json");
    ASSERT_TRUE(text);
    std::optional<Json> json = ParseJson(*text, "boats.json");
    ASSERT_TRUE(json && json->contains("boats") && (*json)["boats"].is_array());
    const Json& boats = (*json)["boats"];
    ASSERT_GE(boats.size(), 5u);

    size_t previousCells = 0;
    // Starting at -1 lets the first boat cost 0 and still pass the strict comparison, whereas the
    // upgrade price starts from 0 and so must be positive from the first boat on.
    int previousPrice = -1;
    int previousUpgrade = 0;
    for (size_t level = 0; level < boats.size(); ++level) {
        SCOPED_TRACE("boat " + std::to_string(level));
        const Json& boat = boats[level];
        // The stored level must equal the position in the array. A missing key reads as -1, which
        // matches no position.
        ASSERT_EQ(boat.value("level", -1), static_cast<int>(level));
        const Json& cells = boat.at("gridItems");
        int minCells = boat.at("minCountGriditems").get<int>();
        int price = boat.at("price").get<int>();
        int priceUpgrade = boat.at("priceUpgrade").get<int>();
        // Together with the two strict checks on minCells this forces growth by at least two
        // cells: after a boat with 6, the next needs minCells of 7 or more and therefore at least
        // 8 cells.
        EXPECT_GE(cells.size(), previousCells);
        // A bought boat opens more cells than the old one had, and keeps some to open.
        EXPECT_GT(static_cast<size_t>(minCells), level == 0 ? 0 : previousCells);
        EXPECT_LT(static_cast<size_t>(minCells), cells.size());
        EXPECT_GT(price, previousPrice);
        EXPECT_GT(priceUpgrade, previousUpgrade);
        previousCells = cells.size();
        previousPrice = price;
        previousUpgrade = priceUpgrade;

        Vec2 deck(boat.at("deckSize")[0].get<float>(), boat.at("deckSize")[1].get<float>());
        // The deck is centred on the origin and deck.y is its extent along z. On a deck 4 wide, a
        // margin of 0.5 allows x from -1.5 to 1.5.
        auto onDeck = [&](Vec3 p, float margin) {
            return std::abs(p.x) + margin <= deck.x / 2 && std::abs(p.z) + margin <= deck.y / 2;
        };
        std::optional<Vec3> box = ReadVec3(boat.at("boxForResurces"));
        ASSERT_TRUE(box);
        EXPECT_TRUE(onDeck(*box, 0.3f));
        std::vector<Vec3> positions;
        for (const Json& cell : cells) {
            std::optional<Vec3> p = ReadVec3(cell);
            ASSERT_TRUE(p);
            EXPECT_TRUE(onDeck(*p, 0.5f)) << p->x << ", " << p->z;
            EXPECT_GE(Vec3::Distance(*p, *box), 1.0f);
            // Comparing with the cells read so far covers each pair once.
            for (Vec3 other : positions)
                EXPECT_GE(Vec3::Distance(*p, other), 1.5f);
            positions.push_back(*p);
        }
    }
    EXPECT_EQ(boats[0].at("price").get<int>(), 0);
}

} // namespace
} // namespace dh
