#pragma once

#include "engine/scene/Component.h"

namespace dh {

// Capture mode: a reset save at the second level with the second boat, the miner's
// button marked as shown, no money, no tutorial progress and an empty saved board. It
// acts at its first start-up phase, so the scene has to create it before the level
// manager and the board, which read the keys and files in theirs.
class DeleteSavesForVideo : public Component {
public:
    static constexpr int LEVEL = 1; // the second level
    static constexpr int BOAT = 1;  // the second boat

    void OnCreate() override;
};

} // namespace dh
