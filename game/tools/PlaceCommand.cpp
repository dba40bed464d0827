/*
 * Edits one hand-made island in a JSON file from the command line: it can replace the island's
 * spline, reshape it by a stored pattern and append a row of resources along it. RunPlaceCommand
 * parses the options, reads the file, settles the spline (from the option, else from the island,
 * then reshaped by the pattern), changes the document in memory and writes it last, so a refused
 * request writes nothing. The pattern and the row run through the NiceInstantiateFood component in
 * temporary scenes, from which only points and names are taken.
 */
#include "game/tools/PlaceCommand.h"

#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Json.h"
#include "game/tools/NiceInstantiateFood.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>

namespace dh {

namespace {

constexpr const char* USAGE =
    "usage: deckhands_place --island N [--in FILE] [--out FILE] [--spline \"x,z;x,z;...\"]\n"
    "                       [--pattern N] [--templates NAME,NAME,... --count N] [--seed N]\n"
    "Reshapes hand-made island N's spline and lays resources along it; see docs/tools.md.\n";
constexpr const char* DEFAULT_FILE = "assets/islands.json";
constexpr int MAX_COUNT = 1000; // more resources than any island could walk between

// An empty optional means that the flag was not given, which differs from a given 0: island 0 and
// seed 0 are valid. Without --out the result replaces the input file.
struct Options {
    std::filesystem::path in = DEFAULT_FILE;
    std::optional<std::filesystem::path> out;
    std::optional<int> island;
    std::optional<std::vector<Vec3>> spline;
    std::optional<int> pattern;
    std::vector<std::string> templates;
    std::optional<int> count;
    std::optional<int> seed;
};

// Accepts only text that is an int from end to end: "12" gives 12, while "12a", " 12", an empty
// text and a number too large for int give none. A minus sign is parsed, so the caller refuses
// negatives itself.
std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// from_chars skips no leading blanks, so they are trimmed first, which lets "1, 2; 3, 4" pass. The
// words "inf" and "nan" do parse as floats and are turned away by isfinite.
std::optional<float> ParseCoordinate(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Keeps empty parts: "a,,b" gives three and an empty text gives one, so a stray separator reaches
// the callers as a part they refuse. The parts are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos)
            return parts;
        at = next + 1;
    }
}

// "x,z;x,z;..." as ground points at height 0.
std::optional<std::vector<Vec3>> ParseSpline(std::string_view text) {
    std::vector<Vec3> points;
    for (std::string_view pair : Split(text, ';')) {
        std::vector<std::string_view> xz = Split(pair, ',');
        if (xz.size() != 2)
            return std::nullopt;
        std::optional<float> x = ParseCoordinate(xz[0]), z = ParseCoordinate(xz[1]);
        if (!x || !z)
            return std::nullopt;
        points.push_back({*x, 0.0f, *z});
    }
    return points;
}

// Reads the arguments into `options`; false (reported) on anything it does not understand.
bool ParseArgs(const std::vector<std::string>& args, Options& options, std::ostream& err) {
    // Each option takes a value, so arguments are read in pairs, and a flag in last place is
    // refused before its name is looked at. A repeated flag replaces its earlier value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) {
            err << "deckhands_place: " << PrintableName(flag) << " needs a value (or is unknown)\n" << USAGE;
            return false;
        }
        const std::string& value = args[++i];
        auto bad = [&](const char* what) {
            err << "deckhands_place: " << flag << " \"" << PrintableName(value) << "\" is not " << what
                << "\n";
            return false;
        };
        if (flag == "--in") {
            options.in = value;
        } else if (flag == "--out") {
            options.out = value;
        } else if (flag == "--island" || flag == "--pattern" || flag == "--count" || flag == "--seed") {
            std::optional<int> n = ParseCount(value);
            if (!n || *n < 0)
                return bad("a whole number of 0 or more");
            (flag == "--island"    ? options.island
             : flag == "--pattern" ? options.pattern
             : flag == "--count"   ? options.count
                                   : options.seed) = *n;
        } else if (flag == "--spline") {
            options.spline = ParseSpline(value);
            if (!options.spline)
                return bad("a list of points \"x,z;x,z;...\"");
        } else if (flag == "--templates") {
            options.templates.clear();
            for (std::string_view name : Split(value, ',')) {
                if (name.empty())
                    return bad("a list of template names \"NAME,NAME,...\"");
                options.templates.emplace_back(name);
            }
        } else {
            err << "deckhands_place: unknown option " << PrintableName(flag) << "\n" << USAGE;
            return false;
        }
    }
    if (!options.island) {
        err << "deckhands_place: --island is required\n" << USAGE;
        return false;
    }
    // True when just one of the two is present: a count without templates, or templates without a
    // count.
    if (options.templates.empty() != !options.count) {
        err << "deckhands_place: --templates and --count go together\n";
        return false;
    }
    if (options.count && (*options.count < 2 || *options.count > MAX_COUNT)) {
        err << "deckhands_place: --count must be from 2 to " << MAX_COUNT << "\n";
        return false;
    }
    if (!options.spline && !options.pattern && !options.count) {
        err << "deckhands_place: nothing to do: give --spline, --pattern or --templates with --count\n"
            << USAGE;
        return false;
    }
    return true;
}

// A list of [x, z] pairs as ground points; none when it is anything else.
std::optional<std::vector<Vec3>> ReadPoints(const Json& list) {
    if (!list.is_array())
        return std::nullopt;
    std::vector<Vec3> points;
    for (const Json& p : list) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return std::nullopt;
        float x = p[0].get<float>(), z = p[1].get<float>();
        if (!std::isfinite(x) || !std::isfinite(z))
            return std::nullopt;
        points.push_back({x, 0.0f, z});
    }
    return points;
}

// Points closer than the file keeps them, a millimetre, are one point.
bool HasTwoDistinctPoints(const std::vector<Vec3>& points) {
    // An empty list gives false without calling the lambda, so front() is not reached.
    return std::any_of(points.begin(), points.end(), [&](Vec3 p) {
        return std::hypot(p.x - points.front().x, p.z - points.front().z) >= 0.001f;
    });
}

// Rounded to a millimetre so that the written file stays readable.
double Tidy(float v) {
    // 1.23456 is scaled and rounded to 1235, then divided to 1.235. The work is done in double
    // because a float result, widened later, would show its binary error as extra digits in the
    // file.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

Json WritePoint(Vec3 p) {
    return Json::array({Tidy(p.x), Tidy(p.z)});
}

// Lays the row through the placement component, so that the tool follows exactly the
// rules the component keeps. Returns the placed template names and ground positions.
std::vector<std::pair<std::string, Vec3>> LayRow(const std::vector<Vec3>& splinePoints,
                                                 const std::vector<std::string>& templates, int count) {
    Scene scene;
    Spline& spline = scene.CreateNode("spline").AddComponent<Spline>();
    spline.SetPoints(splinePoints);
    NiceInstantiateFood& tool = scene.CreateNode("placement").AddComponent<NiceInstantiateFood>();
    tool.spline = &spline;
    // These templates carry a name and a function that does nothing: the nodes serve only to read
    // back names and positions.
    for (const std::string& name : templates)
        tool.prefabs.push_back({name, [](SceneNode&) {}});
    tool.countInLine = count;
    tool.SetObj();
    std::vector<std::pair<std::string, Vec3>> row;
    const std::string clone = "(Clone)";
    for (const Ref<SceneNode>& node : tool.lastInstanceObj) {
        std::string name = node->Name();
        // A spawned node's name can end in this suffix, while the file stores template names:
        // "Log(Clone)" is written as "Log", and a name without the suffix stays as it is.
        if (name.size() >= clone.size() && name.ends_with(clone))
            name.resize(name.size() - clone.size());
        row.emplace_back(name, node->Position());
    }
    return row;
}

} // namespace

// Returns 0 once the file is written and 1 for every refusal, each with a message on err.
int RunPlaceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    if (!ParseArgs(args, options, err))
        return 1;
    const std::string inName = PrintableName(options.in.string());
    std::optional<std::string> text = ReadWholeFile(options.in);
    if (!text) {
        err << "deckhands_place: cannot read " << inName << "\n";
        return 1;
    }
    std::optional<Json> file = ParseJson(*text, inName);
    if (!file || !file->is_object()) {
        err << "deckhands_place: " << inName << " is not a JSON object\n";
        return 1;
    }
    Json* handMade = file->contains("handMade") ? &(*file)["handMade"] : nullptr;
    // The order of the tests matters: the size and the index mean something only for an array, and
    // the index must be in range before the element is looked at. ParseArgs has ruled out a
    // negative island, so the cast to size_t keeps its value.
    if (!handMade || !handMade->is_array() || static_cast<size_t>(*options.island) >= handMade->size() ||
        !(*handMade)[static_cast<size_t>(*options.island)].is_object()) {
        err << "deckhands_place: " << inName << " has no hand-made island " << *options.island << "\n";
        return 1;
    }
    Json& island = (*handMade)[static_cast<size_t>(*options.island)];

    // Stays empty when the island has no spline and none is given; a pattern can still fill it,
    // laid from the node's position as SetPatern does.
    std::vector<Vec3> spline;
    if (options.spline) {
        spline = *options.spline;
    } else if (island.contains("spline")) {
        std::optional<std::vector<Vec3>> stored = ReadPoints(island["spline"]);
        if (!stored) {
            err << "deckhands_place: island " << *options.island
                << "'s \"spline\" is not a list of [x, z] points\n";
            return 1;
        }
        spline = *stored;
    }
    // With both --spline and --pattern, the pattern decides the shape, and of the given spline
    // only the first point counts, as the place from which the offsets are laid.
    if (options.pattern) {
        const Json* patterns = file->contains("splinePatterns") ? &(*file)["splinePatterns"] : nullptr;
        if (!patterns || !patterns->is_array() || static_cast<size_t>(*options.pattern) >= patterns->size()) {
            err << "deckhands_place: " << inName << " has no spline pattern " << *options.pattern << "\n";
            return 1;
        }
        std::optional<std::vector<Vec3>> offsets =
            ReadPoints((*patterns)[static_cast<size_t>(*options.pattern)]);
        if (!offsets || offsets->empty()) {
            err << "deckhands_place: spline pattern " << *options.pattern
                << " is not a list of [x, z] offsets\n";
            return 1;
        }
        Scene scene;
        Spline& shaped = scene.CreateNode("spline").AddComponent<Spline>();
        shaped.SetPoints(spline);
        NiceInstantiateFood& tool = scene.CreateNode("placement").AddComponent<NiceInstantiateFood>();
        tool.spline = &shaped;
        // The chosen pattern becomes the component's whole list, so its index there is 0 whatever
        // number was asked for.
        tool.points = {{*offsets}};
        tool.paternIndex = 0;
        tool.SetPatern();
        spline = shaped.Points();
    }
    // Points that coincide span nothing: a row laid along them would stack on one spot.
    if ((options.count || options.spline) && !HasTwoDistinctPoints(spline)) {
        err << "deckhands_place: a spline needs at least 2 distinct points (--spline, --pattern or the "
               "island's \"spline\")\n";
        return 1;
    }
    // With --templates alone the stored spline is left as it was, without rounding its numbers
    // again.
    if (options.spline || options.pattern) {
        Json stored = Json::array();
        for (Vec3 p : spline)
            stored.push_back(WritePoint(p));
        island["spline"] = stored;
    }
    if (options.count) {
        // Seeding has to come before LayRow, which draws the templates.
        if (options.seed)
            Random::Seed(static_cast<uint64_t>(*options.seed));
        else
            Random::SeedFromClock();
        // A missing or null list becomes an empty one. New resources go after those already there,
        // so running the same command twice on a file leaves two rows in it.
        if (!island.contains("resources") || island["resources"].is_null())
            island["resources"] = Json::array();
        if (!island["resources"].is_array()) {
            err << "deckhands_place: island " << *options.island << "'s \"resources\" is not a list\n";
            return 1;
        }
        for (const auto& [name, position] : LayRow(spline, options.templates, *options.count))
            island["resources"].push_back(Json{{"template", name}, {"position", WritePoint(position)}});
    }

    const std::filesystem::path target = options.out.value_or(options.in);
    // The replace handler writes invalid UTF-8 as the replacement character where the default one
    // would throw, for instance on a template name typed in another encoding.
    if (!WriteFileAtomic(target, file->dump(2, ' ', false, Json::error_handler_t::replace) + "\n")) {
        err << "deckhands_place: cannot write " << PrintableName(target.string()) << "\n";
        return 1;
    }
    out << "deckhands_place: wrote " << PrintableName(target.string()) << "\n";
    return 0;
}

} // namespace dh
