/*
 * Tests the island and resource templates at two levels. The Shipped tests load the real JSON
 * files, spawn each template into a scene of its own and check that the result is playable:
 * reachable resources, enough spawn points, a pier position per boat. The Parse tests feed small
 * JSON texts, put together by the string helpers here, through the parsers and compare which
 * template names survive and what is logged. Resource templates are loaded or parsed first in
 * every island test, because island entries refer to them by name.
 */
#include "game/scene/IslandTemplates.h"
#include "engine/log/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "game/board/BoatTemplates.h"
#include "game/island/Level.h"
#include "game/island/LevelRandom.h"
#include "game/scene/ResourceTemplates.h"

#include "game/island/ResurceInternals.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dh {
namespace {

// The point on the boat's deck from which reachability is judged.
constexpr Vec3 DECK{0.0f, 0.0f, 0.0f};

// Adds up the stock of the resources of one kind. A kind the island does not have gives 0, which
// the check for a first island without stone relies on.
int Stock(const Level& level, const std::string& kind) {
    int total = 0;
    for (const Ref<Resurce>& r : level.Resurses())
        if (r->ID() == kind)
            total += r->countResuceTotal;
    return total;
}

TEST(ShippedIslands, HandMadeIslandsAreWalkableFromTheDeckAndGrowInPlayingOrder) {
    const ResourceTemplates resources = ResourceTemplates::Load("resources.json");
    const IslandTemplates islands = IslandTemplates::Load("islands.json", resources);
    ASSERT_GE(islands.handMade.size(), 5u);
    int lastStock = 0;
    for (size_t i = 0; i < islands.handMade.size(); ++i) {
        SCOPED_TRACE(islands.handMade[i].name);
        // Each island gets its own scene, so the navigation mesh and nodes of one never mix with
        // those of the next.
        Scene scene;
        Level& level = *scene.Spawn(islands.handMade[i]).GetComponent<Level>();
        FixedStepRunner(scene).RunFrames(1);
        const NavMesh& mesh = scene.System<Navigation>().Mesh();
        // The tiny search distance turns the nearest-point query into a test that the point itself
        // lies on the mesh, not merely somewhere near it.
        const std::optional<NavLocation> deck = mesh.Nearest(DECK, 0.01f);
        ASSERT_TRUE(deck);

        ASSERT_FALSE(level.Resurses().empty());
        for (const Ref<Resurce>& r : level.Resurses()) {
            const Vec3 p = r->Node().Position();
            const std::optional<NavLocation> at = mesh.Nearest(p, 0.01f);
            ASSERT_TRUE(at) << r->Node().Name() << " at " << p.x << ", " << p.z;
            // Being on the mesh is not enough: a resource on a separate patch of ground would pass
            // the query above. Sharing the deck's region means a walk between the two exists.
            EXPECT_EQ(mesh.Region(at->polygon), mesh.Region(deck->polygon)) << p.x << ", " << p.z;
            EXPECT_GE(ResurceInternals::Points(*r).size(), 3u) << p.x << ", " << p.z;
        }
        // There is at least one spawn point for each enemy when the maximum number is out.
        EXPECT_GE(level.spawnPoints.size(), static_cast<size_t>(Level::MAX_ENEMIES));
        for (Vec3 p : level.spawnPoints) {
            const std::optional<NavLocation> at = mesh.Nearest(p, 0.01f);
            ASSERT_TRUE(at) << p.x << ", " << p.z;
            EXPECT_EQ(mesh.Region(at->polygon), mesh.Region(deck->polygon));
        }
        // The first island is trees only; the miner, on offer from the second level,
        // finds rocks from there on. Each island holds at least as much as the one before.
        EXPECT_EQ(Stock(level, "stone") > 0, i > 0);
        const int stock = Stock(level, "wood") + Stock(level, "stone");
        // Wood and stone count together and equal totals pass, so an island may trade one for the
        // other but not hold less overall. Reordering islands.json can break this.
        EXPECT_GE(stock, lastStock);
        lastStock = stock;
    }
}

TEST(ShippedIslands, RandomTemplatesOfferModelsTreesRocksAndAPierForEveryBoat) {
    const IslandTemplates islands =
        IslandTemplates::Load("islands.json", ResourceTemplates::Load("resources.json"));
    // The boat count is read from the shipped file, so adding a boat there also calls for another
    // pier position in every random template.
    const size_t boats = LoadBoats("boats.json").size();
    ASSERT_GE(islands.random.size(), 2u);
    for (const Template& tpl : islands.random) {
        SCOPED_TRACE(tpl.name);
        Scene scene;
        // No frame is run here: the checks read the fields the template filled in when it was
        // spawned.
        const LevelRandom& island = *scene.Spawn(tpl).GetComponent<LevelRandom>();
        EXPECT_GE(island.islands.size(), 2u);
        EXPECT_FALSE(island.trees.empty());
        EXPECT_FALSE(island.rocks.empty());
        EXPECT_GT(island.countTrees, 0);
        EXPECT_GT(island.countRocks, 0);
        EXPECT_EQ(island.pircePosByBoatLevel.size(), boats);
        ASSERT_TRUE(island.pirce);
        // The pier must be a child of this spawned island's own node.
        EXPECT_EQ(island.pirce->Parent(), &island.Node());
    }
}

TEST(ShippedResources, TreesAndRocksBreakApartAndHaveACarriedPiece) {
    const ResourceTemplates resources = ResourceTemplates::Load("resources.json");
    // Gathers the kinds across all templates. The final comparison is exact, so both a missing
    // kind and a new third one fail the test.
    std::set<std::string> kinds;
    for (const Template& tpl : resources.resources) {
        SCOPED_TRACE(tpl.name);
        Scene scene;
        const Resurce& r = *scene.Spawn(tpl).GetComponent<Resurce>();
        kinds.insert(r.ID());
        EXPECT_GT(r.countResuceTotal, 0);
        // Every unit of stock needs a part to break off: a resource with a stock of 3 needs at
        // least 3 parts.
        EXPECT_GE(static_cast<int>(r.partsOfRes.size()), r.countResuceTotal);
        EXPECT_TRUE(r.modelResurce);
        EXPECT_TRUE(r.resBackpackPrefab);
        const Collider* volume = r.Node().GetComponent<Collider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"wood", "stone"}));
}

// The valid entry of the parse tests. Its carriedPiece must match the name in LOG, or it would be
// dropped as well.
constexpr const char* TREE = R"({"name":"Tree","id":"wood","countResuceTotal":3,"carriedPiece":"Log"})";
constexpr const char* LOG = R"({"name":"Log"})";

// Wraps comma-separated entries in a complete file that defines Log as its only carried piece.
std::string Resources(const std::string& entries) {
    return std::string(R"({"carriedPieces":[)") + LOG + R"(],"resources":[)" + entries + "]}";
}

// One row of the table: an input text, the templates that must survive it, and a piece of the
// expected log line. An empty logged means the log is not checked, not that it must be empty.
struct ResourceFile {
    std::string name;
    std::string text;
    std::vector<std::string> kept; // template names, in order
    std::string logged;
};

TEST(ResourceTemplatesParse, DamagedEntriesAreLeftOutWithALogLine) {
    // Most rows hold a single fault. In the Pebble row the good Tree comes after the bad Rock,
    // which shows that parsing carries on past a damaged entry.
    const std::vector<ResourceFile> table = {
        {"not JSON", "{", {}, "resources.json"},
        {"no list", "{}", {}, "no \"resources\" list"},
        {"fine", Resources(TREE), {"Tree"}, ""},
        {"unknown carried piece",
         Resources(R"({"name":"Rock","id":"stone","countResuceTotal":3,"carriedPiece":"Pebble"},)" +
                   std::string(TREE)),
         {"Tree"},
         "carried piece \"Pebble\" is not defined"},
        {"no stock",
         Resources(R"({"name":"Rock","id":"stone","countResuceTotal":0,"carriedPiece":"Log"})"),
         {},
         "\"countResuceTotal\" is below 1"},
        {"no kind",
         Resources(R"({"name":"Rock","countResuceTotal":2,"carriedPiece":"Log"})"),
         {},
         "\"id\" is missing"},
        {"a negative piece count",
         Resources(
             R"({"name":"Rock","id":"stone","countResuceTotal":2,"carriedPiece":"Log","pieces":{"count":-1}})"),
         {},
         "pieces: \"count\" is below 0"},
    };
    for (const ResourceFile& c : table) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, made before parsing, keeps a line logged by an earlier row
        // from satisfying this one.
        LogCapture log;
        const ResourceTemplates parsed = ResourceTemplates::Parse(c.text, "resources.json");
        std::vector<std::string> names;
        for (const Template& tpl : parsed.resources)
            names.push_back(tpl.name);
        EXPECT_EQ(names, c.kept);
        EXPECT_TRUE(c.logged.empty() || log.Contains(c.logged)) << c.logged;
    }
}

// A square of 10 by 10, valid as the ground of both islands and island models.
constexpr const char* GROUND = R"({"outline":[[-5,8],[5,8],[5,18],[-5,18]]})";

// The extra text goes straight after the ground value, so it has to bring its own leading comma.
std::string HandMade(const std::string& name, const std::string& extra = {}) {
    return R"({"name":")" + name + R"(","ground":)" + GROUND + extra + "}";
}

// Here the comma is already in place, so fields must not start with one and must not be empty. A
// pier position is always included, which is why the row without one spells out its object by
// hand.
std::string Random(const std::string& name, const std::string& fields) {
    return R"({"name":")" + name + R"(","pircePosByBoatLevel":[[0,0,3]],)" + fields + "}";
}

// Builds a whole file with one island model, M, the only name a random entry can refer to. Either
// list may be left empty.
std::string Islands(const std::string& handMade, const std::string& random = {}) {
    return R"({"islandModels":[{"name":"M","ground":)" + std::string(GROUND) + R"(}],"handMade":[)" +
           handMade + R"(],"random":[)" + random + "]}";
}

// Like ResourceFile, but with the surviving names of both lists, each in file order.
struct IslandFile {
    std::string name;
    std::string text;
    std::vector<std::string> handMade;
    std::vector<std::string> random;
    std::string logged;
};

TEST(IslandTemplatesParse, DamagedIslandsAreLeftOutWithALogLine) {
    // Sets countRocks to 0 because its rock list is empty. The row that leaves countRocks out
    // expects a complaint about rocks to place.
    const std::string goodRandom = R"("islands":["M"],"trees":["Tree"],"rocks":[],"countRocks":0)";
    // Damage has a different reach by case. A broken hand-made island also drops those after it,
    // so of A, a bad B and C only A is kept, and the 1 in the message is C. An unknown resource
    // costs only itself and the island stays. A bad pier leaves out even the sound island A.
    const std::vector<IslandFile> table = {
        {"not JSON", "[", {}, {}, "islands.json"},
        {"fine",
         Islands(HandMade("A") + "," + HandMade("B"), Random("R", goodRandom)),
         {"A", "B"},
         {"R"},
         ""},
        {"a damaged island ends the hand-made list",
         Islands(HandMade("A") + R"(,{"name":"B","ground":{"outline":[[0,0],[1,1]]}},)" + HandMade("C")),
         {"A"},
         {},
         "it and the 1 after it are left out"},
        {"an unknown resource is left out of its island",
         Islands(HandMade("A", R"(,"resources":[{"template":"Palm","position":[0,12]}])")),
         {"A"},
         {},
         "no resource template \"Palm\""},
        {"spawn points that are not points",
         Islands(HandMade("A", R"(,"spawnPoints":[[1,2,3]])")),
         {},
         {},
         "\"spawnPoints\" is not a list of [x, z] points"},
        {"a random template without a usable model",
         Islands({}, Random("R", R"("islands":["Nowhere"],"trees":["Tree"],"countRocks":0)")),
         {},
         {},
         "no usable island model"},
        {"rocks to place but no rock template",
         Islands({}, Random("R", R"("islands":["M"],"trees":["Tree"])")),
         {},
         {},
         "rocks to place but no rock template"},
        {"a zero radius",
         Islands({}, Random("R", goodRandom + R"(,"radiusForEnemy":0)")),
         {},
         {},
         "a sampling radius is not above 0"},
        {"no pier place",
         Islands({}, R"({"name":"R","islands":["M"],"trees":["Tree"],"countRocks":0})"),
         {},
         {},
         "no pier position"},
        {"a bad pier", R"({"pier":{"width":0},"handMade":[)" + HandMade("A") + "]}", {}, {}, "pier:"},
    };
    // Shared by all rows and holding only Tree, so Palm is unknown to the parser.
    const ResourceTemplates resources = ResourceTemplates::Parse(Resources(TREE), "resources.json");
    for (const IslandFile& c : table) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const IslandTemplates parsed = IslandTemplates::Parse(c.text, "islands.json", resources);
        std::vector<std::string> handMade, random;
        for (const Template& tpl : parsed.handMade)
            handMade.push_back(tpl.name);
        for (const Template& tpl : parsed.random)
            random.push_back(tpl.name);
        // Vectors compare by order as well as content, so a template that survives in the wrong
        // place also fails.
        EXPECT_EQ(handMade, c.handMade);
        EXPECT_EQ(random, c.random);
        EXPECT_TRUE(c.logged.empty() || log.Contains(c.logged)) << c.logged;
    }
}

} // namespace
} // namespace dh
