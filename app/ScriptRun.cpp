#include "app/ScriptRun.h"

#include "app/HeadlessRun.h"
#include "app/PlayStage.h"
#include "app/PlayerHand.h"
#include "app/ScriptDump.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "engine/ui/UiSystem.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace dh {

namespace {

// A script is a few lines typed by hand; anything larger is not one.
constexpr std::uintmax_t MAX_SCRIPT_BYTES = 1024 * 1024;

std::optional<std::string> ReadScript(const std::filesystem::path& file) {
    std::error_code ec;
    // The type is checked before the file is opened, so a named pipe cannot block the read. When
    // the size cannot be had, file_size returns the largest value of its type, which also fails
    // the limit.
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > MAX_SCRIPT_BYTES || ec)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return in.bad() ? std::nullopt : std::optional<std::string>(std::move(text));
}

std::string RunOne(PlayerHand& hand, const ScriptCommand& c, const std::filesystem::path& dumpFolder) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
    case Kind::Frames:
        hand.Frames(c.frames);
        return {};
    case Kind::Tap:
        hand.Tap(c.from);
        return {};
    case Kind::Drag:
        hand.Drag(c.from, c.to, c.frames);
        return {};
    case Kind::DragCell:
        // No frame count is passed, so the slide takes DRAG_FRAMES: 6 frames, or 8 with the press
        // and the release.
        return hand.DragCell(c.fromCell, c.toCell);
    case Kind::Click:
        return hand.Click(c.name);
    case Kind::Until:
        // FramesUntil looks only after a frame has run, so the stage is tested here first: a
        // script already at that stage goes on without a step.
        if (CurrentPlayStage() == c.stage ||
            hand.FramesUntil([&] { return CurrentPlayStage() == c.stage; }, c.frames))
            return {};
        return "the play did not reach '" + std::string(NameOf(c.stage)) + "' within " +
               std::to_string(c.frames) + " frames; it is at '" + std::string(NameOf(CurrentPlayStage())) +
               "'";
    case Kind::Dump:
        return WriteDumpInside(dumpFolder, c.name);
    case Kind::Shot: {
        std::string error;
        const std::optional<std::filesystem::path> file = PathInside(dumpFolder, c.name, error);
        if (!file)
            return error;
        const Vec2 screen = hand.GetScene().System<UiSystem>().ScreenSize();
        return SaveSceneScreenshot(hand.GetScene(), static_cast<int>(screen.x), static_cast<int>(screen.y),
                                   *file)
                   ? std::string()
                   : "could not draw " + c.name + " (no offscreen rendering here?)";
    }
    }
    return {};
}

} // namespace

ScriptFailure RunScriptCommands(PlayerHand& hand, const std::vector<ScriptCommand>& commands,
                                const std::filesystem::path& dumpFolder) {
    for (const ScriptCommand& command : commands) {
        // A stop request seen between commands ends the session without a failure; RunScript then
        // still saves and gives its status through StoppedStatus.
        if (StopRequested())
            return {};
        std::string error = RunOne(hand, command, dumpFolder);
        if (!error.empty())
            return {command.line, std::move(error)};
    }
    return {};
}

int RunScript(const Options& options) {
    const std::filesystem::path& file = *options.script;
    const std::string shown = file.string();
    std::optional<std::string> text = ReadScript(file);
    if (!text) {
        std::fprintf(stderr, "deckhands: cannot read the script %s (a regular file of at most 1 MiB)\n",
                     shown.c_str());
        return 1;
    }
    ParsedScript script = ParseScript(*text);
    if (!script.error.empty()) {
        std::fprintf(stderr, "deckhands: %s:%d: %s\n", shown.c_str(), script.errorLine, script.error.c_str());
        return 1;
    }
    PrepareRun(options);
    const WriteBatch::Writer writer;
    Scene scene;
    // Taps and drags land on the screen --size describes, as a screenshot of it shows.
    SetSceneScreenSize(scene, {static_cast<float>(options.width), static_cast<float>(options.height)});
    StartGame(scene, options);
    PlayerHand hand(scene);
    // A script named without a folder has an empty parent path, which PathInside takes as ".".
    ScriptFailure failure = RunScriptCommands(hand, script.commands, file.parent_path());
    // Saved before the failure is looked at, so a session that fails halfway keeps its
    // preferences; the state dump is written only when no command failed.
    Prefs::Save();
    if (failure) {
        std::fprintf(stderr, "deckhands: %s:%d: %s\n", shown.c_str(), failure.line, failure.message.c_str());
        return 1;
    }
    return StoppedStatus(options.dumpState && !WriteStateDump(*options.dumpState) ? 1 : 0);
}

} // namespace dh
