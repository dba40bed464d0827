#pragma once

#include "game/core/SingletonMono.h"

namespace dh {

// Reports the moments of play. A level start goes to the diagnostic log as the event
// name, then the property "level number" and its value, one per line.
class MainAnalitics : public SingletonMono<MainAnalitics> {
public:
    // numLevel: the stored "Level", the zero-based index of the level being played.
    void StartLevel(int numLevel);
};

} // namespace dh
