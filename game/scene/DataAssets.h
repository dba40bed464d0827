#pragma once

#include "engine/scene/Component.h"
#include "game/board/MergeData.h"
#include "game/board/ResurceData.h"
#include "game/scene/UnitKinds.h"

#include <memory>

namespace dh {

// Holds the scene's data assets for the life of the scene, so that the catalogue's
// static instance goes away with the scene that loaded it.
class DataAssets : public Component {
public:
    std::unique_ptr<MergeData> mergeData; // the unit catalogue with its unit templates
    ResurceData resurceData;              // what harvested pieces sell for
    UnitKinds unitKinds;                  // how each unit kind is built and fights; the enemies
};

} // namespace dh
