#include "engine/storage/Json.h"

#include "engine/log/Log.h"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace dh {

namespace {

// A first pass over the text that builds nothing: it checks the limits before the
// value is built, and learns the reason when the text is not JSON, which the parse
// that builds the value does not report with exceptions off. (The parser's own
// filtering callback cannot do this job: it rescans the parent container after each
// child, which is quadratic in a long array.)
class Screen : public nlohmann::json_sax<Json> {
public:
    std::string problem;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        openObjectMembers.push_back(0);
        return Enter();
    }
    bool key(string_t&) override {
        if (++openObjectMembers.back() > MAX_JSON_OBJECT_MEMBERS)
            return Refuse("an object has more than " + std::to_string(MAX_JSON_OBJECT_MEMBERS) + " members");
        if (++members > MAX_JSON_MEMBERS)
            return Refuse("more than " + std::to_string(MAX_JSON_MEMBERS) + " object members");
        return true;
    }
    bool end_object() override {
        openObjectMembers.pop_back();
        --depth;
        return true;
    }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override {
        --depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string_view text = ex.what();
        std::size_t end = text.find("] ");
        return Refuse(std::string(end == std::string_view::npos ? text : text.substr(end + 2)));
    }

private:
    bool Enter() {
        if (++depth > MAX_JSON_DEPTH)
            return Refuse("nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
        return true;
    }
    bool Refuse(std::string why) {
        problem = std::move(why);
        return false;
    }

    std::vector<int> openObjectMembers;
    int members = 0;
    int depth = 0;
};

const Json* Field(const Json& obj, std::string_view key) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

} // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    // The parser would take a NUL byte for the end of the text and ignore what follows.
    if (text.find('\0') != std::string_view::npos) {
        LogTagged("storage", std::string(what) + ": holds a NUL byte");
        return std::nullopt;
    }
    Screen screen;
    if (!Json::sax_parse(text.begin(), text.end(), &screen)) {
        LogTagged("storage",
                  std::string(what) + ": " + (screen.problem.empty() ? "not JSON" : screen.problem));
        return std::nullopt;
    }
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        LogTagged("storage", std::string(what) + ": not JSON");
        return std::nullopt;
    }
    return value;
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool AsInt(const Json& value, int& out) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        auto v = value.get<Json::number_integer_t>();
        if (v < INT_MIN || v > INT_MAX)
            return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_unsigned()) {
        auto v = value.get<Json::number_unsigned_t>();
        if (v > static_cast<Json::number_unsigned_t>(INT_MAX))
            return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        // Written this way round so that NaN fails every test.
        if (!(v >= INT_MIN && v <= INT_MAX) || std::trunc(v) != v)
            return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool ReadInt(const Json& obj, std::string_view key, int& out) {
    const Json* v = Field(obj, key);
    return v && AsInt(*v, out);
}

bool ReadFloat(const Json& obj, std::string_view key, float& out) {
    const Json* v = Field(obj, key);
    if (!v || !v->is_number())
        return false;
    // The shortest text of the largest float reads back as a double just above it, so the
    // test is whether the value rounds to a finite float, not whether it is below the limit.
    double d = v->get<double>();
    if (!std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()) * (1.0 + 1e-7))
        return false;
    out = static_cast<float>(d);
    return std::isfinite(out);
}

bool ReadString(const Json& obj, std::string_view key, std::string& out) {
    const Json* v = Field(obj, key);
    if (!v || !v->is_string())
        return false;
    out = v->get<std::string>();
    return true;
}

bool ReadBool(const Json& obj, std::string_view key, bool& out) {
    const Json* v = Field(obj, key);
    if (!v || !v->is_boolean())
        return false;
    out = v->get<bool>();
    return true;
}

} // namespace dh
