/*
 * Checks the helpers that print and read numbers by comparing them with std::to_chars and with
 * tables of expected results. The two reference functions give the shortest and the fixed text,
 * and the tests feed the same values through them and through the helpers. Hand-written values
 * come first, then seeded random bit patterns, so a failure comes back on the next run. Shortest
 * texts are also parsed back and must give the float they came from.
 */
#include "engine/text/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace dh {
namespace {

// The native standard library's own conversions are the reference: the helper stands
// in for them where they are missing and must print and read exactly as they do.
std::string ReferenceShortest(float value) {
    // std::to_chars writes no terminating null, so the string is built from the range that ends at
    // result.ptr. The longest shortest-form float is around 15 characters, well within 64.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ReferenceFixed(double value) {
    // Fixed notation spells out the zeros that an exponent would hide: 5e-324 takes "0." and 324
    // decimals, 326 characters in all, so 64 bytes would not do here.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

TEST(NumberText, ShortestTextOfNamedValues) {
    // Plain and exponent forms compete on length: 0.0001 needs six characters as a decimal but
    // five as 1e-04, while 100 is shorter than 1e+02.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {1e30f, "1e+30"},
        {0.0001f, "1e-04"},
        {16777216.0f, "16777216"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
        // Holding the table's text against the reference as well tells a wrong row from a wrong
        // helper.
        EXPECT_EQ(ShortestText(c.value), ReferenceShortest(c.value)) << c.text;
    }
    EXPECT_EQ(ShortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Powers of two are where the nearest digits of a length can miss and a farther
// neighbour reads back; random bit patterns cover the rest.
TEST(NumberText, ShortestTextMatchesTheStandardLibraryAcrossFloats) {
    std::mt19937 random(7);
    std::vector<float> values;
    // From the smallest subnormal, 2^-149, to the largest power of two a float holds, 2^127: 277
    // values.
    for (int e = -149; e <= 127; ++e)
        values.push_back(std::ldexp(1.0f, e));
    for (int i = 0; i < 200000; ++i) {
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Infinities and NaN are dropped; a NaN would fail the read-back below, since it is
        // unequal even to itself.
        if (std::isfinite(f))
            values.push_back(f);
    }
    for (float f : values) {
        // ASSERT stops at the first mismatch instead of reporting thousands, and the message gives
        // the bits because the printed text is the thing in doubt.
        ASSERT_EQ(ShortestText(f), ReferenceShortest(f)) << "bits " << std::bit_cast<uint32_t>(f);
        ASSERT_EQ(ParseFloat(ShortestText(f)), f);
    }
}

TEST(NumberText, FixedTextMatchesTheStandardLibrary) {
    // 9007199254740993 is 2^53 + 1, which no double holds, so the literal is already rounded to
    // the even neighbour ending in 2.
    const double named[] = {0.1, -0.5, 1e21,   1.5e-7, 123456.789,        2.0 / 3.0,
                            0.0, -0.0, 5e-324, 1e300,  9007199254740993.0};
    for (double d : named)
        EXPECT_EQ(FixedText(d), ReferenceFixed(d)) << d;
    std::mt19937_64 random(11);
    for (int i = 0; i < 50000; ++i) {
        double d = std::bit_cast<double>(random());
        // Keeps magnitudes between 1e-40 and 1e40, which lets through roughly one random pattern
        // in eight. Zero fails the lower bound and is covered by the named values.
        if (std::isfinite(d) && std::fabs(d) < 1e40 && std::fabs(d) > 1e-40) {
            ASSERT_EQ(FixedText(d), ReferenceFixed(d)) << "bits " << std::bit_cast<uint64_t>(d);
        }
    }
    EXPECT_EQ(FixedText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(FixedText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(NumberText, ParseFloatTakesOnlyAWholeNumber) {
    // An empty optional marks text that must be refused as a whole. Overflow and underflow differ:
    // 1e39 is beyond the largest float, about 3.4e38, and is refused, while 1e-50 reads as zero.
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"0.25", 0.25f},
        {"-3", -3.0f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e+2", 100.0f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-Infinity", -std::numeric_limits<float>::infinity()},
        {"1e-50", 0.0f}, // too small for a float: zero, not a failure
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e39", std::nullopt},
        {"infinite", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
    // NaN stays out of the table because an equality check on it could not succeed.
    EXPECT_TRUE(std::isnan(*ParseFloat("NaN")));
}

} // namespace
} // namespace dh
