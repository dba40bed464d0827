#pragma once

#include <functional>

namespace dh {

// Told after each save that has landed in the data folder whole: a write or deletion
// outside a batch, or a committed batch of them (with the preferences). A front end whose
// folder lives in memory (the web build's, mirrored to the browser's storage) copies it
// out then. One listener at a time; an empty one stops the calls. Called on the thread
// that landed the save: the frame's, or the writer thread where one runs.
void SetSaveListener(std::function<void()> listener);
void NotifySaveCompleted();

} // namespace dh
