#pragma once

#include <functional>
#include <string>

namespace dh {

// The data folder of the web build: a folder of the in-memory file system backed by
// the browser's IndexedDB. Its files are loaded from there once, before the game
// starts, and copied back after each completed save (the storage layer says when),
// when the page is hidden and when it goes away, never on a timer. A copy asked for
// while one is under way runs again after it, so the last save always reaches the
// browser's storage.
class WebSaves {
public:
    // Mounts `folder` and loads what the browser kept of it, then calls `ready` (also
    // when the browser's storage is unavailable, private windows for instance: the
    // game then plays and saves in memory only, said once on the console).
    static void Mount(const std::string& folder, std::function<void()> ready);
    // Starts a copy to the browser's storage, or queues one behind the running copy.
    static void Sync();
};

} // namespace dh
