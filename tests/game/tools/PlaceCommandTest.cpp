/*
 * Runs the island placement command against files in a private temporary directory and checks the
 * exit code, the message stream and the JSON left on disk. Each run passes its arguments through
 * the fixture, which empties both streams first, and the tests then read the result back from the
 * same directory. One test covers a stored pattern written to a second file and loads that file as
 * the game does. Another covers a typed spline written over the input, and a table covers refusals
 * that must leave the input as it was.
 */
#include "game/tools/PlaceCommand.h"
#include "engine/log/Log.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Json.h"
#include "game/island/Level.h"
#include "game/island/Resurce.h"
#include "game/scene/IslandTemplates.h"
#include "game/scene/ResourceTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace dh {
namespace {

// One small hand-made island with one tree and a stored pattern: a straight row 8 units
// long toward +x from the spline's first point.
constexpr const char* SMALL_ASSET = R"({
  "handMade": [
    {"name": "Small",
     "ground": {"outline": [[-8, 6], [8, 6], [8, 20], [-8, 20]], "holes": []},
     "resources": [{"template": "TreePine", "position": [0, 18]}],
     "spawnPoints": [[-6,8],[-4,8],[-2,8],[0,8],[2,8],[4,8],[6,8],[-6,10],[-4,10],[-2,10],
                     [0,10],[2,10],[4,10],[6,10],[-6,12],[-4,12]],
     "spline": [[-4, 14], [0, 16]]}
  ],
  "splinePatterns": [[[0, 0], [4, 0], [8, 0]]]
})";

class PlaceTool : public ::testing::Test {
protected:
    // Two random draws go into the directory name so that tests running at the same time do not
    // share files. The write is checked with EXPECT because the fatal ASSERT macros of gtest
    // cannot be used in a constructor.
    PlaceTool() {
        std::random_device seed;
        dir = std::filesystem::temp_directory_path() /
              ("deckhands-place-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WriteFileAtomic(dir / "islands.json", SMALL_ASSET));
    }
    ~PlaceTool() override {
        // With an error_code the removal reports failure instead of throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Both streams are emptied before the command starts, so a test that runs it many times sees
    // only the messages of the latest run.
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return RunPlaceCommand(args, out, err);
    }
    std::string In() const { return (dir / "islands.json").string(); }
    // A file that cannot be read gives an empty string, so a missing result shows up as a failed
    // comparison or parse rather than as access to an empty optional.
    std::string Read(const std::string& name) const { return ReadWholeFile(dir / name).value_or(""); }

    std::filesystem::path dir;
    std::ostringstream out, err;
};

TEST_F(PlaceTool, APatternedRowIsWrittenInTheFormTheGameReads) {
    const std::string outFile = (dir / "placed.json").string();
    ASSERT_EQ(Run({"--in", In(), "--out", outFile, "--island", "0", "--pattern", "0", "--templates",
                   "TreePine,RockSmall", "--count", "5", "--seed", "7"}),
              0)
        << err.str();
    // The comparison is on the raw text, so even a rewrite that only changed the spacing would
    // fail here.
    EXPECT_EQ(Read("islands.json"), SMALL_ASSET) << "--out leaves the input alone";

    std::optional<Json> written = ParseJson(Read("placed.json"), "placed.json");
    ASSERT_TRUE(written);
    const Json& island = (*written)["handMade"][0];
    // The pattern is laid from the spline's first point and stored as the island's spline.
    EXPECT_EQ(DumpJson(island["spline"]), "[[-4.0,14.0],[0.0,14.0],[4.0,14.0]]");
    const Json& resources = island["resources"];
    // The tree already on the island plus the five asked for with --count.
    ASSERT_EQ(resources.size(), 6u);
    EXPECT_EQ(resources[0]["template"], "TreePine") << "what was there stays first";
    for (size_t i = 1; i < resources.size(); ++i) {
        SCOPED_TRACE(i);
        // Five resources with one at each end leave four gaps over the 8 units, so they stand 2
        // apart: index 1 is at x = -4, index 3 at 0 and index 5 at 4.
        EXPECT_NEAR(resources[i]["position"][0].get<float>(), -4.0f + 2.0f * static_cast<float>(i - 1),
                    1e-3f);
        EXPECT_NEAR(resources[i]["position"][1].get<float>(), 14.0f, 1e-3f);
        // Index 1 is left out because its predecessor is the tree that was there before, which is
        // not part of the row. With two template names the rule makes the row alternate, whichever
        // the seed puts first.
        if (i > 1) {
            EXPECT_NE(resources[i]["template"], resources[i - 1]["template"]) << "neighbours differ";
        }
    }

    // The game builds the island with every placed resource on it.
    LogCapture log;
    const IslandTemplates islands =
        IslandTemplates::Parse(Read("placed.json"), "placed.json", ResourceTemplates::Load("resources.json"));
    // The first captured log line, if there is one, is added to the failure text; front() on an
    // empty list would be undefined, hence the check.
    ASSERT_EQ(islands.handMade.size(), 1u) << (log.Lines().empty() ? "" : log.Lines().front());
    Scene scene;
    Level& level = *scene.Spawn(islands.handMade[0]).GetComponent<Level>();
    // One frame runs before the level is asked for its resources, so the counts and positions
    // below are those of a running scene.
    FixedStepRunner(scene).RunFrames(1);
    ASSERT_EQ(level.Resurses().size(), 6u);
    // Index 1 is the first placed resource, after the old tree. The second number of a stored
    // position becomes the world z, not y.
    EXPECT_NEAR(level.Resurses()[1]->Node().Position().x, -4.0f, 1e-3f);
    EXPECT_NEAR(level.Resurses()[1]->Node().Position().z, 14.0f, 1e-3f);
}

TEST_F(PlaceTool, ASplineFromTheCommandLineIsKeptAndTheFileRewrittenInPlace) {
    // Without --out the result goes back to the --in file. The blank after the semicolon in the
    // spline text is part of the check: it must not stop the second point from being read.
    ASSERT_EQ(Run({"--in", In(), "--island", "0", "--spline", "-6,9; 6,9", "--templates", "RockSmall",
                   "--count", "3"}),
              0)
        << err.str();
    std::optional<Json> written = ParseJson(Read("islands.json"), "islands.json");
    ASSERT_TRUE(written);
    const Json& island = (*written)["handMade"][0];
    EXPECT_EQ(DumpJson(island["spline"]), "[[-6.0,9.0],[6.0,9.0]]");
    // Three resources over 12 units stand 6 apart, at x = -6, 0 and 6. A single template name is
    // repeated, since there is no other to alternate with. The old tree keeps its whole numbers
    // while placed positions are written as decimals, which shows that existing entries are not
    // reformatted.
    EXPECT_EQ(
        DumpJson(island["resources"]),
        R"([{"template":"TreePine","position":[0,18]},{"template":"RockSmall","position":[-6.0,9.0]},)"
        R"({"template":"RockSmall","position":[0.0,9.0]},{"template":"RockSmall","position":[6.0,9.0]}])");
    // Keys the tool does not know come through untouched.
    EXPECT_EQ(DumpJson((*written)["splinePatterns"]), "[[[0,0],[4,0],[8,0]]]");
}

TEST_F(PlaceTool, BadInputIsRefusedWithAMessageAndTheFileUntouched) {
    // Each file carries one defect, so a row of the table can fail for one reason only. The file
    // without patterns also has a one-point spline and serves both of those cases.
    WriteFileAtomic(dir / "broken.json", "{\"handMade\": [");
    WriteFileAtomic(dir / "badspline.json", R"({"handMade":[{"name":"A","spline":[[1,2,3]]}]})");
    WriteFileAtomic(dir / "nopatterns.json", R"({"handMade":[{"name":"A","spline":[[1,2]]}]})");
    WriteFileAtomic(dir / "badresources.json", R"({"handMade":[{"name":"A","resources":{}}]})");
    WriteFileAtomic(dir / "samepoints.json", R"({"handMade":[{"name":"A","spline":[[1,2],[1,2],[1,2]]}]})");
    const std::string in = In();
    auto at = [&](const char* name) { return (dir / name).string(); };
    // The message is a part of the expected error text, not the whole of it, so the wording around
    // it may change.
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string message;
    };
    // The first three rows name no input file and still expect a complaint about the arguments.
    // Islands and patterns count from 0, so index 1 is already past a list of one. In the last row
    // the parent directories of the output do not exist, which makes the write fail after the
    // input has been accepted.
    const std::vector<Case> table = {
        {"no arguments", {}, "--island is required"},
        {"unknown option", {"--island", "0", "--frobnicate", "1"}, "unknown option --frobnicate"},
        {"option without value", {"--island"}, "--island needs a value"},
        {"nothing to do", {"--in", in, "--island", "0"}, "nothing to do"},
        {"negative island", {"--in", in, "--island", "-1", "--pattern", "0"}, "a whole number"},
        {"island past the list", {"--in", in, "--island", "1", "--pattern", "0"}, "no hand-made island 1"},
        {"missing file", {"--in", at("nope.json"), "--island", "0", "--pattern", "0"}, "cannot read"},
        {"damaged file", {"--in", at("broken.json"), "--island", "0", "--pattern", "0"}, "not a JSON object"},
        {"bad spline text", {"--in", in, "--island", "0", "--spline", "1,2;3"}, "is not a list of points"},
        {"spline with a non-number",
         {"--in", in, "--island", "0", "--spline", "1,x"},
         "is not a list of points"},
        {"count of one",
         {"--in", in, "--island", "0", "--templates", "TreePine", "--count", "1"},
         "from 2 to"},
        {"count without templates", {"--in", in, "--island", "0", "--count", "3"}, "go together"},
        {"empty template name",
         {"--in", in, "--island", "0", "--templates", "A,,B", "--count", "3"},
         "template names"},
        {"pattern past the list", {"--in", in, "--island", "0", "--pattern", "1"}, "no spline pattern 1"},
        {"no patterns",
         {"--in", at("nopatterns.json"), "--island", "0", "--pattern", "0"},
         "no spline pattern 0"},
        {"damaged stored spline",
         {"--in", at("badspline.json"), "--island", "0", "--pattern", "0"},
         "\"spline\" is not a list"},
        {"row on a one-point spline",
         {"--in", at("nopatterns.json"), "--island", "0", "--templates", "T", "--count", "2"},
         "at least 2 distinct points"},
        {"row on a stored spline whose points coincide",
         {"--in", at("samepoints.json"), "--island", "0", "--templates", "T", "--count", "4"},
         "at least 2 distinct points"},
        {"spline whose points coincide",
         {"--in", in, "--island", "0", "--spline", "3,4;3,4; 3,4", "--templates", "T", "--count", "4"},
         "at least 2 distinct points"},
        {"spline of one point",
         {"--in", in, "--island", "0", "--spline", "3,4"},
         "at least 2 distinct points"},
        {"resources not a list",
         {"--in", at("badresources.json"), "--island", "0", "--spline", "0,0;1,1", "--templates", "T",
          "--count", "2"},
         "\"resources\" is not a list"},
        {"unwritable output",
         {"--in", in, "--out", at("missing/dir/out.json"), "--island", "0", "--pattern", "0"},
         "cannot write"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // Checked after every row, including those that read another file, so a refused run cannot
        // have touched the good input on the side.
        EXPECT_EQ(Read("islands.json"), SMALL_ASSET);
    }
}

} // namespace
} // namespace dh
