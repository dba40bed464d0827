#include "engine/platform/web/WebSaves.h"

#include "engine/storage/SaveListener.h"

#include <emscripten.h>

namespace dh {

namespace {

std::function<void()>& Ready() {
    static std::function<void()> ready;
    return ready;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void deckhands_saves_loaded() {
    SetSaveListener(WebSaves::Sync);
    if (std::function<void()> ready = std::move(Ready()))
        ready();
}

// The page's state hook reads Module.deckhandsSaves: copies started, finished and
// failed, and whether one is under way or queued.
EM_JS(void, MountFolder, (const char* path), {
    var folder = UTF8ToString(path);
    var saves =
        Module["deckhandsSaves"] = {"started" : 0, "done" : 0, "failed" : 0, "busy" : false, "again" : false};
    saves.sync = function() {
        if (saves["busy"]) {
            saves["again"] = true;
            return;
        }
        saves["busy"] = true;
        saves["started"]++;
        FS.syncfs(
            false, function(error) {
                saves["busy"] = false;
                if (error) {
                    saves["failed"]++;
                    console.warn("saves: could not copy to the browser's storage: " + error);
                } else {
                    saves["done"]++;
                }
                if (saves["again"]) {
                    saves["again"] = false;
                    saves.sync();
                }
            });
    };
    // The last moment a closing page is sure to run code: copy whatever is there.
    window.addEventListener(
        "pagehide", function() { saves.sync(); });
    try {
        FS.mkdir(folder);
    } catch (e) {
        // Already there: a second mount of the same page.
    }
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(
        true, function(error) {
            if (error)
                console.warn(
                    "saves: the browser's storage is unavailable, progress is kept for this visit only: " +
                    error);
            Module["_deckhands_saves_loaded"]();
        });
});

EM_JS(void, SyncFolder, (), { Module["deckhandsSaves"].sync(); });

void WebSaves::Mount(const std::string& folder, std::function<void()> ready) {
    Ready() = std::move(ready);
    MountFolder(folder.c_str());
}

void WebSaves::Sync() {
    SyncFolder();
}

} // namespace dh
