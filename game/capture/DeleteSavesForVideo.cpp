#include "game/capture/DeleteSavesForVideo.h"

#include "engine/storage/Prefs.h"
#include "game/flow/LevelSave.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/UnitsSave.h"

namespace dh {

void DeleteSavesForVideo::OnCreate() {
    Prefs::DeleteAll();
    // Not flushed here: the game's own flush points write the store.
    Prefs::SetInt(PREF_SHOW_MINER_BUTTON, 1);
    Prefs::SetInt(PREF_LEVEL, LEVEL);
    Prefs::SetInt(PREF_BOAT, BOAT);

    const ReadWriteJson files;
    for (std::string_view record : {SAVE_LEVEL, SAVE_RANDOM_LEVEL, SAVE_UNITS})
        files.DeleteFromDisk(record);
    // A saved board with no unit: the board restores an empty deck instead of granting
    // the starter woodcutter.
    UnitsSave board;
    board.levelNumber = LEVEL;
    files.WriteToDisk(board, SAVE_UNITS);
    LevelSave island;
    island.levelNumber = LEVEL;
    files.WriteToDisk(island, SAVE_LEVEL);
}

} // namespace dh
