#include "app/PlayerHand.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/StopSignals.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/board/Boat.h"
#include "game/board/GridItem.h"
#include "game/board/MergeManager.h"
#include "game/ui/MainUI.h"
#include "game/units/Unit.h"

#include <algorithm>
#include <optional>

namespace dh {

namespace {

// Heights over a unit's feet (its origin) tried for a press on it, world units, in order:
// low on the legs first, then up the figure to the head.
constexpr float PRESS_LIFTS[] = {0.2f, 0.6f, 1.1f, 1.6f, 2.0f};

Vec2 Flat(Vec3 screen) {
    return {screen.x, screen.y};
}

bool MergePhaseOpen() {
    const MainUI* ui = MainUI::Instance();
    return ui && ui->mergeWindow && ui->mergeWindow->ActiveInHierarchy();
}

// Where on screen a finger lands on this unit rather than on one in front of it: the
// unit's middle if that shows, else a point higher or lower on its body.
std::optional<Vec2> VisiblePoint(const Unit& unit, const MergeManager& board, const Camera& camera) {
    const Physics& physics = unit.GetScene().System<Physics>();
    for (float lift : PRESS_LIFTS) {
        const Vec2 at = Flat(camera.WorldToScreenPoint(unit.Node().Position() + Vec3::Up() * lift));
        const std::optional<RaycastHit> hit =
            physics.Raycast(camera.ScreenPointToRay(at), MergeManager::RAY_DISTANCE, board.unitLayer);
        if (hit && hit->collider->Node().GetComponentInParent<Unit>() == &unit)
            return at;
    }
    return std::nullopt;
}

} // namespace

PlayerHand::PlayerHand(Scene& s, float stepSeconds) : scene(s), step(stepSeconds) {}

void PlayerHand::Frames(int n) {
    for (int i = 0; i < n && !StopRequested(); ++i) {
        scene.Step(step);
        ++framesRun;
    }
}

bool PlayerHand::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !StopRequested(); ++i) {
        Frames(1);
        if (done())
            return true;
    }
    return false;
}

void PlayerHand::Tap(Vec2 at) {
    Pointer& pointer = scene.System<InputSystem>().GetPointer();
    pointer.Press(at);
    pointer.Release(at);
    Frames(1);
}

void PlayerHand::Drag(Vec2 from, Vec2 to, int frames) {
    Pointer& pointer = scene.System<InputSystem>().GetPointer();
    const int moves = std::max(frames, 1);
    pointer.Press(from);
    Frames(1);
    for (int i = 1; i <= moves; ++i) {
        pointer.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        Frames(1);
    }
    pointer.Release(to);
    Frames(1);
}

bool PlayerHand::Shows(std::string_view name) const {
    const SceneNode* node = scene.FindNode(name);
    return node && node->ActiveInHierarchy();
}

Button* PlayerHand::PressableButton(std::string_view name, std::string* whyNot) const {
    auto refuse = [whyNot](std::string reason) -> Button* {
        if (whyNot)
            *whyNot = std::move(reason);
        return nullptr;
    };
    const std::string quoted = "button '" + std::string(name) + "'";
    SceneNode* node = scene.FindNode(name);
    if (!node)
        return refuse("no widget is named '" + std::string(name) + "'");
    Button* button = node->GetComponent<Button>();
    if (!button)
        return refuse(std::string("'").append(name).append("' is not a button"));
    if (!button->IsActiveAndEnabled())
        return refuse(quoted + " is hidden");
    if (!button->Interactable())
        return refuse(quoted + " is not clickable");
    const UiSystem& ui = scene.System<UiSystem>();
    // A window over the button takes the tap, as it would take a player's.
    if (ui.ClickableButtonAt(ui.NodeRect(*node).Center()) != button)
        return refuse(quoted + " is covered by another widget");
    return button;
}

std::string PlayerHand::Click(std::string_view name) {
    std::string whyNot;
    Button* button = PressableButton(name, &whyNot);
    if (!button)
        return whyNot;
    Tap(scene.System<UiSystem>().NodeRect(button->Node()).Center());
    return {};
}

std::string PlayerHand::DragCell(int from, int to, int frames) {
    Vec2 press, release;
    std::string whyNot = DragPoints(from, to, press, release);
    if (whyNot.empty())
        Drag(press, release, frames);
    return whyNot;
}

std::string PlayerHand::DragPoints(int from, int to, Vec2& press, Vec2& release) const {
    MergeManager* board = MergeManager::Instance();
    const Boat* boat = board ? board->CurrentBoat() : nullptr;
    const Camera* camera = Camera::Main();
    if (!boat || !camera)
        return "there is no board to drag on";
    if (!MergePhaseOpen())
        return "the board takes no drag outside the merge phase";
    if (board->BoatSailing())
        return "the board takes no drag while a bought boat sails in";
    const std::vector<Ref<GridItem>>& cells = boat->GridItems();
    const int count = static_cast<int>(cells.size());
    for (int index : {from, to})
        if (index < 0 || index >= count || !cells[static_cast<size_t>(index)])
            return "the boat has no cell " + std::to_string(index) + " (cells 0 to " +
                   std::to_string(count - 1) + ")";
    if (from == to)
        return "a unit cannot be dragged onto its own cell";
    const Unit* unit = cells[static_cast<size_t>(from)]->unit.Get();
    if (!unit)
        return "cell " + std::to_string(from) + " holds no unit";

    const std::optional<Vec2> pressAt = VisiblePoint(*unit, *board, *camera);
    if (!pressAt)
        return "the unit on cell " + std::to_string(from) + " is hidden behind others";
    press = *pressAt;
    // The board keeps the finger's offset from the unit on its drag plane; releasing at
    // the point where that offset puts the unit over the target cell drops it there.
    const Vec3 unitAt = unit->Node().Position();
    const std::optional<float> along = board->plane.Raycast(camera->ScreenPointToRay(press));
    const Vec3 offset = along ? camera->ScreenPointToRay(press).GetPoint(*along) - unitAt : Vec3();
    // Units do not all stand at one height (one back from a run stands on the deck), so
    // the release point is taken on the drag plane itself, straight above or below.
    const Vec3 wanted = cells[static_cast<size_t>(to)]->Node().Position() + board->highOffset + offset;
    const Plane& plane = board->plane;
    const Vec3 onPlane = wanted - plane.normal * (Vec3::Dot(plane.normal, wanted) + plane.distance);
    release = Flat(camera->WorldToScreenPoint(onPlane));
    return {};
}

} // namespace dh
