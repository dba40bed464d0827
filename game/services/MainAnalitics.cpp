#include "game/services/MainAnalitics.h"

#include "engine/log/Log.h"

#include <string>

namespace dh {

void MainAnalitics::StartLevel(int numLevel) {
    Log("StartLevel\nlevel number\n" + std::to_string(numLevel) + "\n");
}

} // namespace dh
