#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

namespace dh {

// A worker harvests its resource into the backpack, one blow per chop event, until
// the resource is used up or the backpack is full. Each piece of a blow flies from the
// resource into its backpack slot and rides there.
class ExtractionState : public IUnitState {
public:
    static constexpr float PIECE_FLIGHT_SECONDS = 0.25f; // from the resource into the slot
    static constexpr float PIECE_STAGGER = 0.03f;        // seconds between the pieces of one blow

    explicit ExtractionState(Unit* unit);

    Unit* GetUnit() const override;
    void SetUnit(Unit* value) override;
    // Listens to the chop event and turns the tool's colliders on.
    void StartState() override;
    void EndState() override;
    void UpdateState() override;
    void TriggerEnterHandler(Collider& other) override;
    void TriggerStayHandler(Collider& other) override;

private:
    // Home when the backpack is full, else on to another resource.
    void SetCommandToUnit();
    void RotateWhenExtract();
    // One blow: as much as the resource has and the backpack holds, up to the unit's
    // amount per blow.
    void ResourceExtraction();
    void SetToolColliders(bool on);

    Ref<Unit> unit; // the unit served
};

} // namespace dh
