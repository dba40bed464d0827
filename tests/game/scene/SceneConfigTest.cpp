/*
 * Checks how the scene's settings are read from JSON, with Load on the shipped asset and Parse on
 * texts written here. A value that can't be used keeps its default and leaves a line in the log,
 * while good values beside it are still taken. Where the log is checked, the capture is created
 * before the read so that it hears what the read writes.
 */
#include "game/scene/SceneConfig.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

TEST(SceneConfig, TheShippedAssetLoadsWithoutAComplaint) {
    LogCapture log;
    SceneConfig config = SceneConfig::Load("scene.json");
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // The boat slides in toward x = 0 from the side it sails in from.
    EXPECT_GT(config.boatPointStart.x, 0.0f);
}

TEST(SceneConfig, BadValuesKeepTheirDefaultsWithALine) {
    const SceneConfig defaults;
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    const std::vector<Case> table = {
        {"not JSON", "scene", "parse error"},
        {"an array", "[1]", "not a JSON object"},
        {"a short vector", R"({"boatPointStart":[1,2]})", "boatPointStart"},
        {"a vector of strings", R"({"highOffset":["0","1","0"]})", "highOffset"},
        {"a huge coordinate", R"({"boatPointStart":[1e300,0,0]})", "boatPointStart"},
        {"an island rotation that is a string", R"({"islandRotation":"90"})", "islandRotation"},
        {"a closed field of view", R"({"camera":{"fieldOfView":0}})", "fieldOfView"},
        {"a camera that is a number", R"({"camera":3})", "camera"},
    };
    // All four fields are compared in each case, so a bad value must leave its neighbours alone
    // too.
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        SceneConfig config = SceneConfig::Parse(c.text, "scene.json");
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(config.boatPointStart, defaults.boatPointStart);
        EXPECT_EQ(config.highOffset, defaults.highOffset);
        EXPECT_EQ(config.islandRotation, defaults.islandRotation);
        EXPECT_EQ(config.cameraFieldOfView, defaults.cameraFieldOfView);
    }
}

TEST(SceneConfig, GoodValuesBesideABadOneAreKept) {
    SceneConfig config = SceneConfig::Parse(
        R"({"boatPointStart":[20,0,1],"islandRotation":45,"highOffset":"up"})", "scene.json");
    EXPECT_EQ(config.boatPointStart, (Vec3{20.0f, 0.0f, 1.0f}));
    EXPECT_EQ(config.islandRotation, 45.0f);
    // "up" is no vector, so this field alone falls back.
    EXPECT_EQ(config.highOffset, SceneConfig{}.highOffset);
}

} // namespace
} // namespace dh
