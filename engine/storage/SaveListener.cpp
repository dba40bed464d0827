/*
 * Holds one process-wide callback, run on the thread that calls NotifySaveCompleted and skipped
 * while it is empty.
 */
#include "engine/storage/SaveListener.h"

namespace dh {

namespace {

std::function<void()>& Listener() {
    static std::function<void()> listener;
    return listener;
}

} // namespace

void SetSaveListener(std::function<void()> listener) {
    Listener() = std::move(listener);
}

void NotifySaveCompleted() {
    if (Listener())
        Listener()();
}

} // namespace dh
