#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace dh {

class Boat;
class Camera;

// Keeps the deck of the current boat in the part of the screen that no widget covers:
// the camera keeps its angles and field of view and moves so that the boat's bounds
// (every cell, open or not, the units standing on them with their badges, the resource
// box) fit the band between the widgets along the top and those along the bottom (or,
// in landscape, the part of the screen beside the widgets' column), as large as they
// fit and centred in it. It frames again whenever the screen, the widgets'
// places or the boat change, so every boat and every screen shape is framed alike.
class DeckFraming : public Component {
public:
    static constexpr float CELL_HALF = 0.8f;   // world units from a cell's centre to its edge
    static constexpr float UNIT_HEIGHT = 4.5f; // world units over a cell: the tallest unit standing on it
    static constexpr float RIM = 0.6f;         // world units of hull round the outer cells
    static constexpr float MIN_WIDTH =
        12.5f; // world units framed across at least: the island shows beside a small boat
    static constexpr float MARGIN = 24.0f; // reference pixels kept between the deck and any widget
    // Reference pixels kept under the deck where no widget is below it: the hull under
    // the deck stays on screen.
    static constexpr float HULL_BELOW = 90.0f;

    std::vector<Ref<SceneNode>> topWidgets;    // along the top edge; the band starts under the lowest
    std::vector<Ref<SceneNode>> bottomWidgets; // along the bottom edge; the band ends over the highest
    // Holds those widgets; when it leaves part of the screen's width free, the deck is
    // framed there over the whole height instead. May be none.
    Ref<SceneNode> column;
    Vec3 restPosition; // where the anchor stands while the board is open

    // The world box of a boat standing with its anchor at `rest`: min and max corners.
    static std::pair<Vec3, Vec3> DeckBounds(const Boat& boat, const SceneNode& anchor, Vec3 rest);
    // The camera position that shows the box, seen along the camera's rotation, as large
    // as it fits inside `freeArea` (screen pixels) of a screen of `screen` pixels.
    static Vec3 FramePosition(const Camera& camera, std::pair<Vec3, Vec3> box, Rect freeArea, Vec2 screen);
    // The screen pixels between the top widgets and the bottom ones, or beside the
    // column of widgets, less the margin.
    Rect FreeArea() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Frame(bool force);

    uint64_t framedBoat = 0; // instance id of the boat framed last
    Vec2 framedScreen;
    Rect framedArea;
};

} // namespace dh
