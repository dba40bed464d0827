/*
 * Works out which phase play is in by asking the level first and the interface second, and maps
 * phases to names and back. The level alone settles Run, Complete and Lost; its Merge phase counts
 * only while the merge window is showing, and otherwise reads as Loading.
 */
#include "app/PlayPhase.h"

#include "game/island/Level.h"
#include "game/ui/MainUI.h"

namespace dh {

PlayPhase CurrentPlayPhase() {
    const Level* island = Level::Instance();
    if (!island)
        return PlayPhase::Loading;
    switch (island->CurrentPhase()) {
    case Level::Phase::Run:
        return PlayPhase::Run;
    case Level::Phase::Complete:
        return PlayPhase::Complete;
    case Level::Phase::Lost:
        return PlayPhase::Lost;
    case Level::Phase::Merge:
        break;
    }
    const MainUI* ui = MainUI::Instance();
    return ui && ui->mergeWindow && ui->mergeWindow->ActiveInHierarchy() ? PlayPhase::Merge : PlayPhase::Loading;
}

std::optional<PlayPhase> PlayPhaseNamed(std::string_view name) {
    // Loading is left out, so "loading" gives no phase, just like an unknown name.
    for (PlayPhase phase : {PlayPhase::Merge, PlayPhase::Run, PlayPhase::Complete, PlayPhase::Lost})
        if (NameOf(phase) == name)
            return phase;
    return std::nullopt;
}

std::string_view NameOf(PlayPhase phase) {
    switch (phase) {
    case PlayPhase::Loading:
        return "loading";
    case PlayPhase::Merge:
        return "merge";
    case PlayPhase::Run:
        return "run";
    case PlayPhase::Complete:
        return "complete";
    case PlayPhase::Lost:
        return "lost";
    }
    return "loading";
}

} // namespace dh
