#pragma once

#include "app/PlayStage.h"
#include "app/PlayerHand.h"
#include "engine/math/Vec2.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// One command of a scripted session (docs/script.md).
struct ScriptCommand {
    enum class Kind {
        Frames,   // frames N: step N frames
        Tap,      // tap X Y: press and release at a screen point
        Drag,     // drag X1 Y1 X2 Y2 [FRAMES]: press, slide, release
        DragCell, // drag-cell I J: the unit on cell I onto cell J
        Click,    // click NAME: tap the middle of the named button
        Until,    // until PHASE MAXFRAMES: step until the play reaches PHASE
        Dump,     // dump FILE: write the state snapshot now
        Shot,     // shot FILE: draw the next frame offscreen into a PNG
    };

    Kind kind = Kind::Frames;
    int line = 0;     // line number in the script, from 1
    int frames = 0;   // Frames: >= 1; Drag: slide frames, >= 1; Until: the most frames, >= 1
    Vec2 from;        // Tap, Drag: screen pixels from the lower-left corner, finite
    Vec2 to;          // Drag
    int fromCell = 0; // DragCell: grid index, >= 0
    int toCell = 0;   // DragCell
    std::string name; // Click: widget name; Dump, Shot: relative file name
    PlayStage stage = PlayStage::Merge; // Until
};

// One line: a command, nothing (a blank line or a '#' comment), or an error.
struct ParsedScriptLine {
    std::optional<ScriptCommand> command;
    std::string error; // empty when the line was understood
};
ParsedScriptLine ParseScriptLine(std::string_view line, int lineNumber);

// A whole script; parsing stops at the first bad line.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error; // empty when every line was understood
    int errorLine = 0; // the bad line's number
};
ParsedScript ParseScript(std::string_view text);

} // namespace dh
