/*
 * Tells which stage play is at, and translates stages to names and back. It is worked out afresh
 * from the level, the board and the interface on each call, with nothing kept between calls. Merge
 * is reported only when no boat is sailing and the merge window is showing.
 */
#include "app/PlayStage.h"

#include "game/board/MergeManager.h"
#include "game/island/Level.h"
#include "game/ui/MainUI.h"

namespace dh {

PlayStage CurrentPlayStage() {
    const Level* island = Level::Instance();
    if (!island)
        return PlayStage::Loading;
    switch (island->CurrentPhase()) {
    case Level::Phase::Run:
        return PlayStage::Run;
    case Level::Phase::Complete:
        return PlayStage::Complete;
    case Level::Phase::Lost:
        return PlayStage::Lost;
    case Level::Phase::Merge:
        break;
    }
    // A bought boat still at sea takes no input yet.
    const MergeManager* board = MergeManager::Instance();
    // Unlike CurrentPlayPhase, this holds Merge back during the sailing. Without a board the test
    // is skipped and the window alone decides.
    if (board && board->BoatSailing())
        return PlayStage::Loading;
    const MainUI* ui = MainUI::Instance();
    return ui && ui->mergeWindow && ui->mergeWindow->ActiveInHierarchy() ? PlayStage::Merge
                                                                         : PlayStage::Loading;
}

std::optional<PlayStage> PlayStageNamed(std::string_view name) {
    // "loading" is not accepted as a name: it gives nothing, as a misspelt one does.
    for (PlayStage stage : {PlayStage::Merge, PlayStage::Run, PlayStage::Complete, PlayStage::Lost})
        if (NameOf(stage) == name)
            return stage;
    return std::nullopt;
}

std::string_view NameOf(PlayStage stage) {
    switch (stage) {
    case PlayStage::Loading:
        return "loading";
    case PlayStage::Merge:
        return "merge";
    case PlayStage::Run:
        return "run";
    case PlayStage::Complete:
        return "complete";
    case PlayStage::Lost:
        return "lost";
    }
    return "loading";
}

} // namespace dh
