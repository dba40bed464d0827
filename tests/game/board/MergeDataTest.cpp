/*
 * Tests the unit catalogue: ladders of parameters per unit kind, templates per kind and level, and
 * the parser that fills the ladders from JSON. Look-up tests build the lists by hand, while parser
 * tests pass text and check both what was kept and what was logged. A level is a position in its
 * ladder, which is why a damaged level costs the whole ladder. Failed look-ups return nothing and
 * failed loads return an empty catalogue, each with a log line. One static instance is shared by
 * all catalogues, and its test follows who holds it.
 */
#include "game/board/MergeData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

// Everything but the price keeps its default, so the result also equals a level parsed from JSON
// that names only a price.
UnitParamsData Params(int price) {
    UnitParamsData p;
    p.price = price;
    return p;
}

// Each price becomes one level in the order given: {10, 20, 40} makes levels 0, 1 and 2.
Upgrades Ladder(std::string id, std::vector<int> prices) {
    Upgrades u{std::move(id), {}};
    for (int price : prices)
        u.minersLevelParams.push_back(Params(price));
    return u;
}

// A template carries its level as a field, unlike a ladder entry, whose level is its index.
UnitTemplate Tpl(std::string id, int level, std::string name) {
    return {std::move(id), level, Template{std::move(name), {}}};
}

TEST(MergeData, ANewParameterSetHasTheDocumentedDefaults) {
    // The parser test for absent fields relies on these values, so a changed default shows up
    // there too.
    UnitParamsData p;
    EXPECT_EQ(p.maxHealth, 10);
    EXPECT_EQ(p.countExtraction, 1);
    EXPECT_EQ(p.velocityRun, 0.0f);
    EXPECT_EQ(p.timeMining, 0.0f);
    EXPECT_EQ(p.sizeBackpack, 0);
    EXPECT_EQ(p.price, 0);
    EXPECT_TRUE(p.targetResurses.empty());
}

TEST(MergeData, LookUpsTakeTheFirstExactMatchInListOrder) {
    MergeData data;
    // The second ladder for "1" is longer and dearer. Were it used, the highest level would be 3
    // and not 2.
    data.miners = {Ladder("1", {10, 20, 40}), Ladder("2", {5}), Ladder("1", {99, 98, 97, 96})};
    data.minersPrefabs = {Tpl("1", 0, "a"), Tpl("1", 1, "b"), Tpl("1", 1, "b2"), Tpl("2", 0, "c")};

    EXPECT_EQ(data.GetMaxLevelMiners("1"), 2);
    EXPECT_EQ(data.GetMaxLevelMiners("2"), 0);
    EXPECT_EQ(data.GetUnitParamsData("1", 2)->price, 40);
    EXPECT_EQ(data.GetUnitParamsData("2", 0)->price, 5);
    // Two templates match kind "1" at level 1, and the earlier in the list wins.
    EXPECT_EQ(data.GetMinerPrefab("1", 1)->name, "b");
    EXPECT_EQ(data.GetMinerPrefab("2", 0)->name, "c");
}

TEST(MergeData, LookUpsThatFindNothingGiveNoneAndSaySo) {
    MergeData data;
    data.miners = {Ladder("1", {10, 20, 40}), Ladder("B", {1})};
    data.minersPrefabs = {Tpl("1", 0, "a")};
    struct Case {
        const char* id;
        int level;
    };
    // Near misses of real kinds: a leading zero, a trailing space and a lower-case letter must not
    // match, since ids are compared exactly as text.
    for (Case c : {Case{"01", 0}, Case{"1 ", 0}, Case{"", 0}, Case{"b", 0}, Case{"5", 0}}) {
        SCOPED_TRACE(c.id);
        LogCapture log;
        EXPECT_FALSE(data.GetMaxLevelMiners(c.id));
        EXPECT_EQ(data.GetUnitParamsData(c.id, c.level), nullptr);
        EXPECT_EQ(data.GetMinerPrefab(c.id, c.level), nullptr);
        EXPECT_TRUE(log.Contains("[catalogue] no ladder for unit kind"));
        EXPECT_TRUE(log.Contains("[catalogue] no template for unit kind"));
    }
    LogCapture log;
    // The ladder has levels 0 to 2, so 3 is the first index past its end and -1 lies before its
    // start. Both must give null and not reach into the list.
    EXPECT_EQ(data.GetUnitParamsData("1", 3), nullptr);
    EXPECT_EQ(data.GetUnitParamsData("1", -1), nullptr);
    // Templates are searched apart from ladders: kind "1" has parameters for level 1 but no
    // template for it.
    EXPECT_EQ(data.GetMinerPrefab("1", 1), nullptr);
    EXPECT_TRUE(log.Contains("[catalogue] unit kind \"1\" has no level 3"));
}

TEST(MergeData, InstanceIsTheLastEnabledCatalogueAndClearsWhenItGoes) {
    {
        MergeData first;
        auto second = std::make_unique<MergeData>();
        first.OnEnable();
        second->OnEnable();
        EXPECT_EQ(MergeData::instance, second.get());
        // Enabling the first catalogue again makes it the instance. Destroying the second must
        // then leave the pointer alone, because a catalogue clears it only while it is the one
        // registered.
        first.OnEnable();
        second.reset();
        EXPECT_EQ(MergeData::instance, &first);
    }
    // The first catalogue was the instance when its scope ended, so its destruction must leave
    // null and no dangling pointer.
    EXPECT_EQ(MergeData::instance, nullptr);
}

TEST(MergeData, ParseReadsEveryFieldAndDefaultsAbsentOnes) {
    auto data = MergeData::Parse(R"({"miners":[{"id":"1","minersLevelParams":[
        {"velocityRun":3.5,"timeMining":1,"sizeBackpack":4,"countExtraction":2,"targetResurses":["wood","x"],
         "price":10,"maxHealth":12},
        {"price":25}]}]})",
                                 "test");
    ASSERT_EQ(data->miners.size(), 1u);
    const Upgrades& ladder = data->miners[0];
    EXPECT_EQ(ladder.id, "1");
    ASSERT_EQ(ladder.minersLevelParams.size(), 2u);
    // Values are matched to fields by declaration order, so reordering the fields of
    // UnitParamsData changes what this line means.
    UnitParamsData first{3.5f, 1.0f, 4, 2, {"wood", "x"}, 10, 12};
    EXPECT_EQ(ladder.minersLevelParams[0], first);
    EXPECT_EQ(ladder.minersLevelParams[1], Params(25));
}

// A damaged ladder goes as a whole: keeping the levels around a damaged one would
// renumber the levels above it.
TEST(MergeData, ParseDropsDamagedLaddersAndKeepsTheOthers) {
    struct Case {
        const char* what;
        std::string ladder;
        // The part of the message after the ladder's position. It names the level where one is at
        // fault, counted from 0.
        const char* logged;
    };
    // Several cases put a good level before the bad one, so the message must say level 1, and the
    // good level must not survive alone.
    const std::vector<Case> table = {
        {"no id", R"({"minersLevelParams":[{}]})", "\"id\" is missing"},
        {"empty id", R"({"id":"","minersLevelParams":[{}]})", "\"id\" is empty"},
        {"numeric id", R"({"id":3,"minersLevelParams":[{}]})", "\"id\" is not a string"},
        {"no levels key", R"({"id":"3"})", "it has no levels"},
        {"empty levels", R"({"id":"3","minersLevelParams":[]})", "it has no levels"},
        {"levels not a list", R"({"id":"3","minersLevelParams":{}})",
         "\"minersLevelParams\" is not an array"},
        {"level not an object", R"({"id":"3","minersLevelParams":[{},7]})", "level 1: not a JSON object"},
        {"negative price", R"({"id":"3","minersLevelParams":[{},{"price":-1}]})",
         "level 1: \"price\" is below 0"},
        {"fractional backpack", R"({"id":"3","minersLevelParams":[{"sizeBackpack":2.5}]})",
         "level 0: \"sizeBackpack\" is not an integer"},
        {"no extraction", R"({"id":"3","minersLevelParams":[{"countExtraction":0}]})",
         "level 0: \"countExtraction\" is below 1"},
        {"no health", R"({"id":"3","minersLevelParams":[{"maxHealth":0}]})",
         "level 0: \"maxHealth\" is below 1"},
        {"negative speed", R"({"id":"3","minersLevelParams":[{"velocityRun":-1}]})",
         "level 0: \"velocityRun\" is below 0.0"},
        {"speed a string", R"({"id":"3","minersLevelParams":[{"velocityRun":"fast"}]})",
         "level 0: \"velocityRun\" is not a number"},
        {"target not a string", R"({"id":"3","minersLevelParams":[{"targetResurses":["wood",1]}]})",
         "level 0: \"targetResurses\" holds an element that is not a string"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The damaged ladder follows a good one. It is therefore miners[1] in the log, and the
        // good one must remain.
        auto data = MergeData::Parse(R"({"miners":[{"id":"1","minersLevelParams":[{}]},)" + c.ladder + "]}",
                                     "cat.json");
        ASSERT_EQ(data->miners.size(), 1u);
        EXPECT_EQ(data->miners[0].id, "1");
        EXPECT_TRUE(log.Contains(std::string("[catalogue] cat.json: miners[1]: ") + c.logged))
            << (log.Lines().empty() ? "no line" : log.Lines().back());
        EXPECT_TRUE(log.Contains("ladder dropped"));
    }
}

TEST(MergeData, ParseOfTextThatIsNoCatalogueGivesAnEmptyOne) {
    // Some of these texts are not JSON and others are JSON of the wrong shape. Both kinds end in
    // the same empty catalogue, and the result can be dereferenced in each case.
    for (const char* text : {"", "{", "catalogue", "[]", R"({"miners":{}})", R"({"units":[]})"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        auto data = MergeData::Parse(text, "cat.json");
        EXPECT_TRUE(data->miners.empty());
        EXPECT_TRUE(log.Contains("the catalogue is empty"));
    }
}

TEST(MergeData, ParseKeepsALaterLadderOfTheSameKindButWarns) {
    LogCapture log;
    auto data = MergeData::Parse(
        R"({"miners":[{"id":"1","minersLevelParams":[{}]},{"id":"1","minersLevelParams":[{},{}]}]})",
        "cat.json");
    EXPECT_EQ(data->miners.size(), 2u);
    // Both ladders stay in the list, but look-ups stop at the first. It has one level, so the
    // highest is 0; the second would give 1.
    EXPECT_EQ(data->GetMaxLevelMiners("1"), 0);
    EXPECT_TRUE(log.Contains("has an earlier ladder"));
}

TEST(MergeData, LoadOfAMissingResourceGivesAnEmptyCatalogue) {
    LogCapture log;
    auto data = MergeData::Load("no-such-catalogue.json");
    // A failed load still returns an object, so callers get a catalogue without kinds and not a
    // null pointer.
    EXPECT_TRUE(data->miners.empty());
    EXPECT_TRUE(log.Contains("no resource \"no-such-catalogue.json\""));
}

} // namespace
} // namespace dh
