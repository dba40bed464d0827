/*
 * Feeds text to ParseJson and values to DumpJson, then checks what comes back and what is logged.
 * ParseJson returns nothing for text it refuses and logs a line with the name given as its second
 * argument. The Read functions look up a key in a parsed value and return whether the member had a
 * fitting type and range. ReadInt, ReadFloat and ReadString are also checked to leave the output
 * alone on failure.
 */
#include "engine/storage/Json.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <string>

namespace dh {
namespace {

// Nested(2) gives "[[]]". The brackets match at any depth, so a refusal is owed to the depth
// alone.
std::string Nested(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// ObjectOf(2) gives {"k0":0,"k1":0}. The keys differ, so none are merged and the member count is
// exact.
std::string ObjectOf(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
}

TEST(Json, KeepsKeyOrderAndWritesCompactly) {
    auto json = ParseJson("{ \"levelNumber\" : 3,\n \"b\": [1, 2.5, \"x\"],\n \"a\": {} }", "record");
    ASSERT_TRUE(json);
    EXPECT_EQ(DumpJson(*json), R"({"levelNumber":3,"b":[1,2.5,"x"],"a":{}})");

    Json built = Json::object();
    built["zPos"] = 1;
    built["countRes"] = 2;
    built["list"] = Json::array();
    EXPECT_EQ(DumpJson(built), R"({"zPos":1,"countRes":2,"list":[]})");
}

TEST(Json, MalformedTextGivesNoneAndALogLineNamingIt) {
    // Explicit lengths keep the zero bytes: without one, the text "{}" followed by a zero byte
    // would end after two characters and be valid. 1e999 is well formed but too large for a
    // double.
    const std::string cases[] = {"",
                                 "   ",
                                 "{",
                                 "{\"a\":}",
                                 "[1,]",
                                 "nul",
                                 "{\"a\":1}x",
                                 "'a'",
                                 "\xff",
                                 "1e999",
                                 std::string("{}\0{", 4),
                                 std::string(8, '\0')};
    for (const std::string& text : cases) {
        LogCapture log;
        EXPECT_FALSE(ParseJson(text, "UnitsSave.json")) << text;
        EXPECT_TRUE(log.Contains("[storage] UnitsSave.json: ")) << text;
    }
    // A byte-order mark is not ours to write, but costs nothing to accept.
    EXPECT_TRUE(ParseJson("\xEF\xBB\xBF{\"a\":1}", "UnitsSave.json"));
}

TEST(Json, HostileShapesAreRefusedAtTheLimits) {
    struct Case {
        std::string text;
        bool accepted;
    };
    std::string manyObjects = "[";
    // Runs to the limit inclusive, which makes MAX_JSON_MEMBERS + 1 members in total. They are
    // spread over objects of one member each, so the limit for a single object cannot be what
    // refuses the text.
    for (int i = 0; i <= MAX_JSON_MEMBERS; ++i)
        manyObjects += i ? ",{\"a\":0}" : "{\"a\":0}";
    manyObjects += "]";
    // The object wrapped round Nested(MAX_JSON_DEPTH - 1) counts as a level itself, so that text
    // sits exactly on the depth limit.
    const Case cases[] = {
        {Nested(MAX_JSON_DEPTH), true},
        {Nested(MAX_JSON_DEPTH + 1), false},
        // Deep enough to overflow the stack if it were ever copied or written.
        {Nested(200000), false},
        {"{\"a\":" + Nested(MAX_JSON_DEPTH - 1) + "}", true},
        {ObjectOf(MAX_JSON_OBJECT_MEMBERS), true},
        {ObjectOf(MAX_JSON_OBJECT_MEMBERS + 1), false},
        {manyObjects, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(ParseJson(c.text, "hostile").has_value(), c.accepted) << c.text.substr(0, 40);
        EXPECT_EQ(log.Contains("[storage] hostile: "), !c.accepted);
    }
}

TEST(Json, FloatsReadBackBitForBitAfterWriting) {
    const float values[] = {0.1f, -123.456f, 1.0f / 3.0f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 0.0f, 90.0f};
    for (float f : values) {
        Json record = Json::object();
        record["islandRotation"] = f;
        auto back = ParseJson(DumpJson(record), "record");
        ASSERT_TRUE(back);
        float read = -1.0f;
        ASSERT_TRUE(ReadFloat(*back, "islandRotation", read)) << f;
        // Bytes are compared because == would take -0.0 for 0.0.
        EXPECT_EQ(std::memcmp(&read, &f, sizeof f), 0) << f << " read back as " << read;
    }
}

TEST(Json, TheShortestTextOfTheFloatLimitsReadsBack) {
    // As a double, 3.4028235e38 lies slightly above the largest float, about 3.40282347e38, and
    // still rounds to it. A plain range check before narrowing would refuse it; 3.5e38 is really
    // out of range.
    auto json = ParseJson(R"({"max":3.4028235e+38,"min":-3.4028235e+38,"over":3.5e+38})", "limits");
    ASSERT_TRUE(json);
    float f = 0.0f;
    ASSERT_TRUE(ReadFloat(*json, "max", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    ASSERT_TRUE(ReadFloat(*json, "min", f));
    EXPECT_EQ(f, -std::numeric_limits<float>::max());
    EXPECT_FALSE(ReadFloat(*json, "over", f));
}

TEST(Json, ReadIntTakesOnlyIntegralValuesInRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The bounds are tried on both sides: 2147483647 fits, one more does not. 18446744073709551615
    // fits an unsigned 64-bit integer and would turn into -1 if merely cast. 3.0 passes for having
    // no fraction, while a string, a boolean and null are not converted.
    const Case cases[] = {
        {R"({"v":5})", true, 5},
        {R"({"v":-5})", true, -5},
        {R"({"v":2147483647})", true, INT_MAX},
        {R"({"v":-2147483648})", true, INT_MIN},
        {R"({"v":3.0})", true, 3},
        {R"({"v":-0.0})", true, 0},
        {R"({"v":2147483648})", false, 0},
        {R"({"v":-2147483649})", false, 0},
        {R"({"v":18446744073709551615})", false, 0},
        {R"({"v":99999999999999999999999})", false, 0},
        {R"({"v":2147483648.0})", false, 0},
        {R"({"v":3.5})", false, 0},
        {R"({"v":1e300})", false, 0},
        {R"({"v":"5"})", false, 0},
        {R"({"v":true})", false, 0},
        {R"({"v":null})", false, 0},
        {R"({"v":[5]})", false, 0},
        {R"({"w":5})", false, 0},
        {R"([5])", false, 0},
    };
    for (const Case& c : cases) {
        auto json = ParseJson(c.text, "case");
        ASSERT_TRUE(json) << c.text;
        // Stands for the caller's old value, which a failed read must leave in place.
        int out = 77;
        EXPECT_EQ(ReadInt(*json, "v", out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 77) << c.text;
    }
}

TEST(Json, ReadFloatStringAndBoolCheckTheirTypes) {
    // 1e39 fits a double, so it parses, but it is beyond a float and ReadFloat refuses it.
    auto json = ParseJson(R"({"i":2,"f":-1.5,"big":1e39,"s":"Tree","t":true,"n":null})", "case");
    ASSERT_TRUE(json);
    float f = 9.0f;
    EXPECT_TRUE(ReadFloat(*json, "i", f));
    EXPECT_EQ(f, 2.0f);
    EXPECT_TRUE(ReadFloat(*json, "f", f));
    EXPECT_EQ(f, -1.5f);
    for (const char* key : {"big", "s", "t", "n", "missing"})
        EXPECT_FALSE(ReadFloat(*json, key, f)) << key;
    EXPECT_EQ(f, -1.5f);

    std::string s = "keep";
    EXPECT_TRUE(ReadString(*json, "s", s));
    EXPECT_EQ(s, "Tree");
    for (const char* key : {"i", "t", "n", "missing"})
        EXPECT_FALSE(ReadString(*json, key, s)) << key;
    EXPECT_EQ(s, "Tree");

    bool b = false;
    EXPECT_TRUE(ReadBool(*json, "t", b));
    EXPECT_TRUE(b);
    for (const char* key : {"i", "s", "n", "missing"})
        EXPECT_FALSE(ReadBool(*json, key, b)) << key;
}

TEST(Json, WritingInvalidUtf8DoesNotThrow) {
    Json record = Json::object();
    // Neither 0xFF nor 0xFE can occur in UTF-8. The text written for them must still parse;
    // whether the name comes back unchanged is not asked.
    record["prefabName"] = std::string("Tree\xff\xfe");
    std::string text;
    ASSERT_NO_THROW(text = DumpJson(record));
    EXPECT_TRUE(ParseJson(text, "record"));
}

} // namespace
} // namespace dh
