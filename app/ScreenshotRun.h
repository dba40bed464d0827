#pragma once

#include "app/Options.h"

namespace dh {

// A headless run laid out for a width x height picture, then the frame as it stands
// after options.frames frames drawn offscreen into options.screenshot; the preferences
// flushed and the state dumped as the headless run does. 0, or 1 when the picture or
// the dump could not be written.
int RunScreenshot(const Options& options);

} // namespace dh
