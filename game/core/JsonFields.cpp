/*
 * Checks and copies fields out of one parsed JSON object, and turns floats into short JSON
 * numbers. The typed reads look their key up through Find, which yields nothing once a fault is
 * recorded, so a chain of calls can run to its end and the first fault survives. An output is
 * written only after its value has passed the checks, and the caller tests Ok() after the last
 * read.
 */
#include "game/core/JsonFields.h"

#include "engine/storage/Json.h"
#include "engine/text/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace dh {

// The object is held by reference, so it must outlive the reader.
JsonFieldReader::JsonFieldReader(const Json& o) : object(o) {
    if (!object.is_object())
        fault = "not a JSON object";
}

const Json* JsonFieldReader::Find(std::string_view key) {
    if (!Ok())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void JsonFieldReader::Fail(std::string_view key, std::string_view problem) {
    fault = std::string("\"").append(key).append("\" ").append(problem);
}

JsonFieldReader& JsonFieldReader::Int(std::string_view key, int& out, int minValue) {
    const Json* v = Find(key);
    if (!v)
        return *this;
    int value = 0;
    if (!AsInt(*v, value))
        Fail(key, "is not an integer within the int range");
    else if (value < minValue)
        Fail(key, "is below " + std::to_string(minValue));
    else
        out = value;
    return *this;
}

JsonFieldReader& JsonFieldReader::Float(std::string_view key, float& out, float minValue) {
    const Json* v = Find(key);
    if (!v)
        return *this;
    if (!v->is_number()) {
        Fail(key, "is not a number");
        return *this;
    }
    float value = static_cast<float>(v->get<double>());
    // Finiteness is tested after the narrowing because 1e39 is a finite double but lies beyond
    // float.
    if (!std::isfinite(value))
        Fail(key, "is out of the float range");
    else if (value < minValue)
        Fail(key, "is below " + JsonFloat(minValue).dump());
    else
        out = value;
    return *this;
}

JsonFieldReader& JsonFieldReader::String(std::string_view key, std::string& out) {
    const Json* v = Find(key);
    if (!v)
        return *this;
    if (!v->is_string())
        Fail(key, "is not a string");
    else
        out = v->get<std::string>();
    return *this;
}

JsonFieldReader& JsonFieldReader::RequiredString(std::string_view key, std::string& out) {
    if (!Ok())
        return *this;
    std::string value;
    String(key, value);
    // Find still works here, as the argument is evaluated before Fail records anything. An absent
    // key also leaves value empty; the second lookup tells it from a stored empty string.
    if (Ok() && value.empty())
        Fail(key, Find(key) ? "is empty" : "is missing");
    else if (Ok())
        out = std::move(value);
    return *this;
}

JsonFieldReader& JsonFieldReader::StringList(std::string_view key, std::vector<std::string>& out) {
    const Json* v = Array(key);
    if (!v)
        return *this;
    // Collected apart, so a bad third element does not leave the first two in out.
    std::vector<std::string> list;
    for (const Json& element : *v) {
        if (!element.is_string()) {
            Fail(key, "holds an element that is not a string");
            return *this;
        }
        list.push_back(element.get<std::string>());
    }
    out = std::move(list);
    return *this;
}

// Null means absent or faulty; Ok() tells the two apart.
const Json* JsonFieldReader::Array(std::string_view key) {
    const Json* v = Find(key);
    if (v && !v->is_array()) {
        Fail(key, "is not an array");
        return nullptr;
    }
    return v;
}

Json JsonFloat(float value) {
    if (!std::isfinite(value))
        return Json(nullptr);
    // The double nearest to the float's shortest digits prints as those same digits.
    return Json(std::strtod(ShortestText(value).c_str(), nullptr));
}

} // namespace dh
