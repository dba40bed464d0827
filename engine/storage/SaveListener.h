#pragma once

#include <functional>

namespace dh {

// Told after each save that has reached the data folder whole: a file written or
// deleted, the preferences stored. A front end whose folder lives in memory (the web
// build's, mirrored to the browser's storage) copies it out then. One listener at a
// time; an empty one stops the calls. Called on the thread that saved, after the save.
void SetSaveListener(std::function<void()> listener);
void NotifySaveCompleted();

} // namespace dh
