#include "game/ui/DeckFraming.h"

#include "engine/math/Scalar.h"
#include "engine/physics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/board/Boat.h"
#include "game/board/MergeManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace dh {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

void Grow(std::pair<Vec3, Vec3>& box, Vec3 p) {
    box.first = {std::min(box.first.x, p.x), std::min(box.first.y, p.y), std::min(box.first.z, p.z)};
    box.second = {std::max(box.second.x, p.x), std::max(box.second.y, p.y), std::max(box.second.z, p.z)};
}

// The least camera distance at which the box fits the free span along one screen axis.
// Seen from a camera at C + shift * axis - d * forward (C the box's centre), a point at
// offset e from C lands at (axis.e - shift) / (forward.e + d) in tangents of the view;
// that must lie in [lo, hi] for every corner, which is linear in shift and d, so the
// least d comes out in closed form.
float FitDistance(const std::array<Vec3, 8>& offsets, Vec3 axis, Vec3 forward, float lo, float hi) {
    float highest = -INF, lowest = INF;
    for (const Vec3& e : offsets) {
        highest = std::max(highest, Vec3::Dot(axis, e) - hi * Vec3::Dot(forward, e));
        lowest = std::min(lowest, Vec3::Dot(axis, e) - lo * Vec3::Dot(forward, e));
    }
    return (highest - lowest) / (hi - lo);
}

// The shift at distance d that puts the box `toLow` of the way from the high end of the
// free span (0) to its low end (1).
float ShiftAt(const std::array<Vec3, 8>& offsets, Vec3 axis, Vec3 forward, float lo, float hi, float d,
              float toLow) {
    float highest = -INF, lowest = INF;
    for (const Vec3& e : offsets) {
        float z = Vec3::Dot(forward, e) + d;
        highest = std::max(highest, Vec3::Dot(axis, e) - hi * z);
        lowest = std::min(lowest, Vec3::Dot(axis, e) - lo * z);
    }
    return highest + (lowest - highest) * toLow;
}

} // namespace

std::pair<Vec3, Vec3> DeckFraming::DeckBounds(const Boat& boat, const SceneNode& anchor, Vec3 rest) {
    std::pair<Vec3, Vec3> box{Vec3{INF, INF, INF}, Vec3{-INF, -INF, -INF}};
    const Vec3 toRest = rest - anchor.Position();
    auto add = [&](Vec3 at, float half) {
        Vec3 p = at + toRest;
        Grow(box, p - Vec3{half, 0.0f, half});
        Grow(box, p + Vec3{half, UNIT_HEIGHT, half});
    };
    for (const Ref<GridItem>& cell : boat.GridItems())
        if (cell)
            add(cell->Node().Position(), CELL_HALF + RIM);
    if (const SceneNode* crate = boat.BoxForResurces())
        add(crate->Position(), CELL_HALF + RIM);
    if (box.first.x > box.second.x) // no cell at all: the boat's own place
        add(boat.Node().Position(), CELL_HALF + RIM);
    float missing = MIN_WIDTH - (box.second.x - box.first.x);
    if (missing > 0.0f) {
        box.first.x -= 0.5f * missing;
        box.second.x += 0.5f * missing;
    }
    return box;
}

Vec3 DeckFraming::FramePosition(const Camera& camera, std::pair<Vec3, Vec3> box, Rect freeArea, Vec2 screen) {
    const SceneNode& node = camera.Node();
    const Vec3 right = node.Right(), up = node.Up(), forward = node.Forward();
    const Vec3 centre = (box.first + box.second) * 0.5f;
    std::array<Vec3, 8> offsets;
    for (int i = 0; i < 8; ++i)
        offsets[static_cast<size_t>(i)] =
            Vec3{(i & 1) ? box.second.x : box.first.x, (i & 2) ? box.second.y : box.first.y,
                 (i & 4) ? box.second.z : box.first.z} -
            centre;
    // Screen pixels to tangents of the view: the same scale on both axes.
    const float pixelsPerTangent =
        0.5f * screen.y / std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * DEG2RAD * 0.5f);
    auto tangent = [&](float pixel, float middle) { return (pixel - middle) / pixelsPerTangent; };
    const float x0 = tangent(freeArea.min.x, 0.5f * screen.x), x1 = tangent(freeArea.max.x, 0.5f * screen.x);
    const float y0 = tangent(freeArea.min.y, 0.5f * screen.y), y1 = tangent(freeArea.max.y, 0.5f * screen.y);

    float distance =
        std::max(FitDistance(offsets, right, forward, x0, x1), FitDistance(offsets, up, forward, y0, y1));
    // Every corner in front of the near plane, whatever the fit asks.
    for (const Vec3& e : offsets)
        distance = std::max(distance, camera.nearClipPlane + 0.1f - Vec3::Dot(forward, e));
    // Centred across; down on the bottom widgets when the screen is taller than the deck
    // needs, which leaves the island beyond it all the room above.
    const float sideways = ShiftAt(offsets, right, forward, x0, x1, distance, 0.5f);
    const float upward = ShiftAt(offsets, up, forward, y0, y1, distance, 1.0f);
    return centre + right * sideways + up * upward - forward * distance;
}

Rect DeckFraming::FreeArea() const {
    const UiSystem& ui = GetScene().System<UiSystem>();
    const Vec2 screen = ui.ScreenSize();
    const float margin = MARGIN * Canvas::ScaleFor(CanvasScaling::ScaleWithScreen, screen);
    if (column) {
        const Rect widgets = ui.NodeRect(*column);
        const float left = widgets.min.x, right = screen.x - widgets.max.x;
        // A sliver beside the column is no room for a deck.
        if (std::max(left, right) > 4.0f * margin) {
            const float bottom =
                margin + HULL_BELOW * Canvas::ScaleFor(CanvasScaling::ScaleWithScreen, screen);
            if (left >= right)
                return Rect({margin, bottom}, {left - margin, screen.y - margin});
            return Rect({widgets.max.x + margin, bottom}, {screen.x - margin, screen.y - margin});
        }
    }
    float bottom = 0.0f, top = screen.y;
    for (const Ref<SceneNode>& node : bottomWidgets)
        if (node)
            bottom = std::max(bottom, ui.NodeRect(*node).max.y);
    for (const Ref<SceneNode>& node : topWidgets)
        if (node)
            top = std::min(top, ui.NodeRect(*node).min.y);
    Rect area({margin, bottom + margin}, {screen.x - margin, top - margin});
    // A screen too short for the band: the whole screen rather than nothing.
    if (area.Height() < 2.0f * margin || area.Width() < 2.0f * margin)
        return Rect({0.0f, 0.0f}, screen);
    return area;
}

void DeckFraming::OnStart() {
    Frame(true);
}

void DeckFraming::OnUpdate() {
    Frame(false);
}

void DeckFraming::Frame(bool force) {
    const MergeManager* board = MergeManager::Instance();
    // While a bought boat sails in, the old hull stays framed until it is out of sight.
    const Boat* boat = board ? board->BoatOnShow() : nullptr;
    const SceneNode* anchor = board ? board->boatPoint.Get() : nullptr;
    const Camera* camera = GetComponent<Camera>();
    if (!boat || !anchor || !camera)
        return;
    const Vec2 screen = Camera::ScreenSize();
    const Rect area = FreeArea();
    if (!force && boat->InstanceId() == framedBoat && screen == framedScreen && area == framedArea)
        return;
    framedBoat = boat->InstanceId();
    framedScreen = screen;
    framedArea = area;
    // The widgets are placed on the widget service's screen and the view drawn on the
    // camera's; the platform sets both alike, and should they differ the band keeps its
    // share of the screen.
    const Vec2 uiScreen = GetScene().System<UiSystem>().ScreenSize();
    const Vec2 toCamera{screen.x / uiScreen.x, screen.y / uiScreen.y};
    const Rect cameraArea({area.min.x * toCamera.x, area.min.y * toCamera.y},
                          {area.max.x * toCamera.x, area.max.y * toCamera.y});
    Node().SetPosition(FramePosition(*camera, DeckBounds(*boat, *anchor, restPosition), cameraArea, screen));
}

} // namespace dh
