#pragma once

#include "app/Options.h"

namespace dh {

// The game in the page: the canvas's WebGL2 context, the saves loaded from the
// browser's storage, then the real scene played one step per display frame as the
// desktop window plays it (the same session: pointer, pause when hidden, tap to
// resume). Returns at once; the browser runs the frames. 1 when the page cannot show
// the game (no WebGL2), said on the console and on the page.
int RunWeb(const Options& options);

} // namespace dh
