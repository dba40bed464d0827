#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/board/Boat.h"

#include <functional>

namespace dh {

// A bought boat as the player sees it come: the old hull sails out with the crew standing
// on it, the crew steps over while both hulls are off screen, and the new hull sails in
// with them, as the first boat does at start-up. The purchase itself (money, boat level,
// cells) is done before the sail begins, so a relaunch at any moment of it finds the new
// boat in place; the sail only moves what is drawn. The board's buttons are covered
// meanwhile, so that no purchase or start lands on a deck at sea.
class NewBoatSail : public Component {
public:
    static constexpr float OUT_SECONDS = 0.6f; // the old hull's way out, ending off screen
    static constexpr float IN_SECONDS = 0.9f;  // the new hull's way in, from off screen

    Ref<SceneNode> anchor; // carries both hulls and the crew; authored
    Ref<SceneNode> cover; // shown while sailing: takes every press meant for the board's buttons; may be none
    float outX = -30.0f;  // world x of the anchor where the old hull is out of sight
    float inX = 30.0f;    // world x of the anchor where the new hull is still out of sight
    float restX = 0.0f;   // world x of the anchor while the board is open

    bool Sailing() const { return sailing; }
    // The old hull while it is still on its way out, else none.
    Boat* Leaving() const { return leaving.Get(); }

    // Starts the sail with the anchor at rest: `oldHull` leaves and is destroyed once out
    // of sight, `newHull` (already the board's) waits out of sight until then, and
    // `stepOver` puts the crew onto the new deck at that moment. A sail still under way
    // lands at once first.
    void Begin(Boat& oldHull, Boat& newHull, std::function<void()> stepOver);
    // Ends a sail under way at once: the new hull at rest with the crew on it.
    void Land();

private:
    void StepOver();
    void Moored();
    void SetCovered(bool covered);

    bool sailing = false;
    Ref<Boat> leaving;
    Ref<Boat> arriving;
    Vec3 arrivingLocal; // the new hull's own place under the anchor
    std::function<void()> stepOver;
};

} // namespace dh
