#include "engine/text/NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace dh {

namespace {

template <class T> T ReadBack(const std::string& text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text.c_str(), nullptr);
    else
        return std::strtod(text.c_str(), nullptr);
}

// Significant digits and the decimal exponent of the first: d1.d2d3... * 10^exponent.
struct Digits {
    std::string digits; // no leading zero, at least one digit
    int exponent = 0;
};

Digits FromScientific(const char* text) {
    // printf's %e form: d[.ddd]e[+-]xx
    Digits out;
    const char* at = text;
    for (; *at && *at != 'e'; ++at)
        if (std::isdigit(static_cast<unsigned char>(*at)))
            out.digits += *at;
    out.exponent = *at ? std::atoi(at + 1) : 0;
    return out;
}

std::string ToScientific(const Digits& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1)
        text.append(".").append(d.digits, 1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%+03d", d.exponent);
    return text + exponent;
}

// Without an exponent, a whole number is as long in any digits: then its exact ones.
std::string WithoutExponent(const Digits& d, double value) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0)
        return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 >= count) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        return whole;
    }
    return d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent + 1));
}

// The neighbour of `d` one unit of its last digit up or down, with as many digits.
Digits Step(Digits d, bool up) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (up) {
        for (; i >= 0 && s[static_cast<size_t>(i)] == '9'; --i)
            s[static_cast<size_t>(i)] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[static_cast<size_t>(i)];
        }
        return d;
    }
    for (; i >= 0 && s[static_cast<size_t>(i)] == '0'; --i)
        s[static_cast<size_t>(i)] = '9';
    --s[static_cast<size_t>(i)];
    if (s[0] == '0') {
        // 1000 - 1 has a digit fewer; the neighbour with as many digits is 9999 a decade lower.
        s.assign(s.size(), '9');
        --d.exponent;
    }
    return d;
}

// The shortest digits of a finite, non-zero, positive value. The correctly rounded
// digits of each length are the nearest of that length; where they miss (the gap below
// a power of two is half the gap above), the neighbour on the value's other side may
// still read back.
template <class T> Digits Shortest(T value) {
    constexpr int MAX_DIGITS = std::numeric_limits<T>::max_digits10;
    char text[64];
    for (int precision = 1; precision < MAX_DIGITS; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        Digits rounded = FromScientific(text);
        T back = ReadBack<T>(text);
        if (back == value)
            return rounded;
        Digits other = Step(rounded, back < value);
        if (ReadBack<T>(ToScientific(other)) == value)
            return other;
    }
    std::snprintf(text, sizeof text, "%.*e", MAX_DIGITS - 1, static_cast<double>(value));
    return FromScientific(text);
}

// Non-finite values and zeros print alike in every form.
template <class T> std::optional<std::string> SpecialText(T value) {
    if (std::isnan(value))
        return std::string("nan");
    if (std::isinf(value))
        return std::string(value < 0 ? "-inf" : "inf");
    if (value == 0)
        return std::string(std::signbit(value) ? "-0" : "0");
    return std::nullopt;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

// Digits, at most one '.', then an optional exponent with its own sign and digits.
bool IsDecimal(std::string_view s) {
    size_t i = 0, mantissa = 0;
    bool dot = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            ++mantissa;
        else if (s[i] == '.' && !dot)
            dot = true;
        else
            break;
    }
    if (mantissa == 0)
        return false;
    if (i == s.size())
        return true;
    if (s[i] != 'e' && s[i] != 'E')
        return false;
    if (++i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

} // namespace

std::string ShortestText(float value) {
    if (std::optional<std::string> special = SpecialText(value))
        return *special;
    const Digits d = Shortest(std::fabs(value));
    const std::string sign = value < 0 ? "-" : "";
    const std::string fixed = WithoutExponent(d, std::fabs(value)), scientific = ToScientific(d);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string FixedText(double value) {
    if (std::optional<std::string> special = SpecialText(value))
        return *special;
    return std::string(value < 0 ? "-" : "")
        .append(WithoutExponent(Shortest(std::fabs(value)), std::fabs(value)));
}

std::optional<float> ParseFloat(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-')
        body.remove_prefix(1);
    bool named = EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity") ||
                 EqualsIgnoringCase(body, "nan");
    if (!named && !IsDecimal(body))
        return std::nullopt;
    const std::string copy(text);
    float value = std::strtof(copy.c_str(), nullptr);
    if (!named && std::isinf(value))
        return std::nullopt;
    return value;
}

} // namespace dh
