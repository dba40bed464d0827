/*
 * Turns script text into a list of commands, or into the first error with its line number.
 * ParseScript cuts the text at newlines, ParseScriptLine splits a line into words and picks the
 * command by the first one, and small parsers check the values. Nothing is run here, so a caller
 * can refuse a bad script before its first command. Names are copied into strings, so the result
 * does not need the text to stay alive.
 */
#include "app/Script.h"

#include "engine/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace dh {

namespace {

// The words are views into the line, so they last only as long as its text. Counting '\r' as a
// blank lets files with CRLF line ends parse.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t begin = line.find_first_not_of(" \t\r", at);
        if (begin == std::string_view::npos)
            break;
        const size_t end = std::min(line.find_first_of(" \t\r", begin), line.size());
        words.push_back(line.substr(begin, end - begin));
        at = end;
    }
    return words;
}

// The whole word must be a number: "12x" stops at the x and fails, and a value too large for T
// fails too. After "12x" out already holds 12, so use it only when this returned true.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseCount(std::string_view text, int least, int& out) {
    return ParseNumber(text, out) && out >= least;
}

bool ParsePixel(std::string_view text, float& out) {
    std::optional<float> value = ParseFloat(text);
    if (!value || !std::isfinite(*value))
        return false;
    out = *value;
    return true;
}

// A dump goes beside the script: a relative name that stays inside the script's folder,
// so that a script handed around cannot write over files elsewhere.
bool SafeDumpName(std::string_view text) {
    const std::filesystem::path path(text);
    if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    // Whole parts are compared, so "a..b.png" passes while "out/../b.png" is refused.
    for (const std::filesystem::path& part : path)
        if (part == "..")
            return false;
    return true;
}

std::string Usage(std::string_view command) {
    if (command == "frames")
        return "frames N (N >= 1)";
    if (command == "tap")
        return "tap X Y (screen pixels)";
    if (command == "drag")
        return "drag X1 Y1 X2 Y2 [FRAMES] (screen pixels, FRAMES >= 1)";
    if (command == "drag-cell")
        return "drag-cell I J (cell numbers >= 0)";
    if (command == "click")
        return "click NAME";
    if (command == "until")
        return "until merge|run|complete|lost MAXFRAMES (MAXFRAMES >= 1)";
    if (command == "shot")
        return "shot FILE.png (a relative name inside the script's folder)";
    return "dump FILE (a relative name inside the script's folder)";
}

} // namespace

ParsedScriptLine ParseScriptLine(std::string_view line, int lineNumber) {
    ParsedScriptLine parsed;
    const std::vector<std::string_view> words = Words(line);
    // The '#' counts only at the start of the first word: "frames 2 # wait" has three values and
    // is refused.
    if (words.empty() || words[0].front() == '#')
        return parsed;
    const std::string_view verb = words[0];
    const size_t values = words.size() - 1;
    ScriptCommand c;
    c.line = lineNumber;
    bool ok = false;
    if (verb == "frames") {
        c.kind = ScriptCommand::Kind::Frames;
        ok = values == 1 && ParseCount(words[1], 1, c.frames);
    } else if (verb == "tap") {
        c.kind = ScriptCommand::Kind::Tap;
        ok = values == 2 && ParsePixel(words[1], c.from.x) && ParsePixel(words[2], c.from.y);
    } else if (verb == "drag") {
        c.kind = ScriptCommand::Kind::Drag;
        // Set first, so a drag with four values keeps this and a fifth value replaces it.
        c.frames = PlayerHand::DRAG_FRAMES;
        ok = (values == 4 || values == 5) && ParsePixel(words[1], c.from.x) &&
             ParsePixel(words[2], c.from.y) && ParsePixel(words[3], c.to.x) && ParsePixel(words[4], c.to.y) &&
             (values == 4 || ParseCount(words[5], 1, c.frames));
    } else if (verb == "drag-cell") {
        c.kind = ScriptCommand::Kind::DragCell;
        ok = values == 2 && ParseCount(words[1], 0, c.fromCell) && ParseCount(words[2], 0, c.toCell);
    } else if (verb == "click") {
        c.kind = ScriptCommand::Kind::Click;
        ok = values == 1;
        if (ok)
            c.name = words[1];
    } else if (verb == "until") {
        c.kind = ScriptCommand::Kind::Until;
        std::optional<PlayStage> stage = values == 2 ? PlayStageNamed(words[1]) : std::nullopt;
        // words[2] is read only once a stage was found, which needs exactly two values; without
        // that order the index could run past the words.
        ok = stage && ParseCount(words[2], 1, c.frames);
        if (stage)
            c.stage = *stage;
    } else if (verb == "dump" || verb == "shot") {
        c.kind = verb == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Shot;
        ok = values == 1 && SafeDumpName(words[1]);
        if (ok)
            c.name = words[1];
    } else {
        parsed.error = "unknown command '" + std::string(verb) + "'";
        return parsed;
    }
    if (!ok) {
        parsed.error = "expected " + Usage(verb);
        return parsed;
    }
    parsed.command = std::move(c);
    return parsed;
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript script;
    int number = 0;
    size_t at = 0;
    // With <=, a text ending in a newline gives one more, empty line, which parses to nothing:
    // "frames 2\n" has 9 characters, and at goes 0, 9, 10.
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        ParsedScriptLine line = ParseScriptLine(text.substr(at, end - at), ++number);
        if (!line.error.empty()) {
            script.error = std::move(line.error);
            script.errorLine = number;
            // The commands before the bad line are dropped, so that a caller cannot run half a
            // script.
            script.commands.clear();
            return script;
        }
        if (line.command)
            script.commands.push_back(std::move(*line.command));
        at = end + 1;
    }
    return script;
}

} // namespace dh
