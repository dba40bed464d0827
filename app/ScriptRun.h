#pragma once

#include "app/Options.h"
#include "app/Script.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dh {

class PlayerHand;

// Why a scripted session stopped early: the command's line and a reason.
struct ScriptFailure {
    int line = 0; // 0: every command was done
    std::string message;

    explicit operator bool() const { return line != 0; }
};

// Plays the commands in order with the hand on its running scene; dumps are written
// under `dumpFolder`. Stops at the first command that fails.
ScriptFailure RunScriptCommands(PlayerHand& hand, const std::vector<ScriptCommand>& commands,
                                const std::filesystem::path& dumpFolder);

// `deckhands --script FILE`: PrepareRun, the real scene, the script's commands, the
// preferences flushed and, when asked, the state dumped at the end. Returns 0 when every
// command was done; 1, said on stderr with the line number, when the file cannot be
// read, a line is malformed or a command fails.
int RunScript(const Options& options);

} // namespace dh
