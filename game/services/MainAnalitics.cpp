#include "game/services/MainAnalitics.h"

#include "engine/log/Log.h"

#include <string>

namespace dh {

namespace {

void Report(std::string_view nameEvent, int numLevel) {
    Log(std::string(nameEvent) + "\nlevel number\n" + std::to_string(numLevel) + "\n");
}

} // namespace

void MainAnalitics::StartLevel(int numLevel) {
    Report("StartLevel", numLevel);
}

void MainAnalitics::FinishLevel(int numLevel) {
    Report("FinishLevel", numLevel);
}

void MainAnalitics::LevelFailed(int numLevel) {
    Report("Level failed", numLevel);
}

} // namespace dh
