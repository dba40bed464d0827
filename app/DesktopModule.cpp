#include "app/DesktopModule.h"

#include "app/AutoplayRun.h"
#include "engine/platform/LoadableModule.h"

#include <cstdio>
#include <string>

namespace dh {

int RunDesktopModule(const Options& options) {
    std::string whyNot;
    void* entry = LoadableModule::Find(DESKTOP_MODULE_FILE, DESKTOP_MODULE_ENTRY, &whyNot);
    if (!entry) {
        std::fprintf(stderr, "deckhands: no window here (%s); the autoplay plays instead\n", whyNot.c_str());
        return RunAutoplay(options);
    }
    return reinterpret_cast<DesktopEntry>(entry)(options);
}

} // namespace dh
