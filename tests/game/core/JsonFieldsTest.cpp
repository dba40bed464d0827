/*
 * Pins how a float becomes JSON text: the digits are the fewest that survive a read through double
 * and a cast back to float.
 */
#include "game/core/JsonFields.h"
#include "engine/storage/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dh {
namespace {

TEST(JsonFloat, WritesTheShortestDigitsThatReadBackToTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    for (Case c :
         {Case{0.1f, "0.1"}, Case{1.5f, "1.5"}, Case{90.0f, "90.0"}, Case{-3.25f, "-3.25"}, Case{0.0f, "0.0"},
          Case{-0.0f, "-0.0"}, Case{1e-3f, "0.001"}, Case{16777216.0f, "16777216.0"},
          Case{3.4028235e38f, "3.4028235e+38"}, Case{1e-45f, "1e-45"}}) {
        Json json = JsonFloat(c.value);
        EXPECT_EQ(json.dump(), c.text);
        // -0.0f equals 0.0f here, so for that case the text check alone proves the sign is kept.
        EXPECT_EQ(static_cast<float>(Json::parse(json.dump()).get<double>()), c.value) << c.text;
    }
    // JSON has no infinity or NaN.
    EXPECT_EQ(JsonFloat(std::numeric_limits<float>::infinity()).dump(), "null");
    EXPECT_EQ(JsonFloat(NAN).dump(), "null");
}

} // namespace
} // namespace dh
