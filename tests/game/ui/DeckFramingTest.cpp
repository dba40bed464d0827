/*
 * Fills the deck of each boat, turns on the merge window's buttons and checks on several screen
 * shapes that no cell, unit or level badge lies under a widget. Scene objects are projected
 * through the main camera into screen rectangles and compared with the rectangles of the drawn
 * widgets. The shapes are applied in turn to the same running scene, so the framing has to follow
 * a resize. The size of the projected deck is kept for each shape, to compare landscape with
 * portrait at the end.
 */
#include "engine/math/Rect.h"
#include "engine/physics/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDraw.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/board/Boat.h"
#include "game/board/MergeData.h"
#include "game/board/MergeManager.h"
#include "game/scene/looks/UnitLook.h"
#include "game/units/Unit.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace dh {
namespace {

struct Shape {
    const char* name;
    Vec2 pixels;
};

// The parameter is the index of the boat, stored before the launch.
class DeckFraming : public test::ScreenFixture, public ::testing::WithParamInterface<int> {
protected:
    // The screen size is static state of the camera and outlives the scene, so it is put back for
    // the tests that run later in the same process.
    void TearDown() override {
        Camera::SetScreenSize(UiSystem::DEFAULT_SCREEN_SIZE);
        ScreenFixture::TearDown();
    }

    static Rect Grow(Rect r, Vec2 p) {
        return {{std::min(r.min.x, p.x), std::min(r.min.y, p.y)},
                {std::max(r.max.x, p.x), std::max(r.max.y, p.y)}};
    }
    // An inside-out rectangle is the neutral start for growing: the first point replaces all four
    // infinities, so growing it by (3, 5) gives a rectangle with both corners at (3, 5). A start
    // at zero would wrongly include the screen's corner.
    static Rect Empty() {
        constexpr float INF = std::numeric_limits<float>::infinity();
        return {{INF, INF}, {-INF, -INF}};
    }
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    // Everything drawn of a node and its children, projected: the corners of every mesh.
    static Rect Projected(const SceneNode& node, Rect r) {
        for (const MeshRenderer* renderer : node.GetComponentsInChildren<MeshRenderer>())
            if (renderer->mesh && !renderer->mesh->Empty()) {
                Bounds b = renderer->mesh->ComputeBounds();
                for (int i = 0; i < 8; ++i) {
                    // The three low bits of i choose the maximum or minimum on each axis: i = 5
                    // takes max x, min y and max z. The box encloses the mesh, so its projection
                    // may be larger than what is drawn, which makes the check stricter.
                    Vec3 local{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                               (i & 4) ? b.max.z : b.min.z};
                    Vec3 p = Camera::Main()->WorldToScreenPoint(renderer->Node().TransformPoint(local));
                    r = Grow(r, {p.x, p.y});
                }
            }
        return r;
    }
    // The walk goes up to the root, so a widget nested at any depth below one of these nodes is
    // left out as well.
    static bool FloatsOverTheScene(const SceneNode& node) {
        for (const SceneNode* n = &node; n; n = n->Parent())
            if (n->Name() == "InfoPanels" || n->Name() == "FinishUnitSellPanel" ||
                n->Name() == LevelBadge::CANVAS_NAME || n->Name() == "TutorialCanvas")
                return true;
        return false;
    }
    // Every widget the screen draws, whoever added it, but those that follow the units.
    std::vector<std::pair<std::string, Rect>> Widgets() const {
        std::vector<std::pair<std::string, Rect>> out;
        // The draw list holds what the UI system draws at this moment, so it has to be fetched
        // again after each resize. Items with zero alpha are skipped because they cover nothing
        // visible.
        for (const UiDrawItem& item : scene->System<UiSystem>().DrawList())
            if (item.graphic && item.color.a > 0.0f && !FloatsOverTheScene(item.graphic->Node()))
                out.emplace_back(item.graphic->Node().Name(), item.rect);
        return out;
    }
    // Turns on the window and everything below it, including buttons that the game state would
    // hide, so the layout is tested at its most crowded.
    void ShowEveryMergeButton() const {
        SceneNode* window = scene->FindNode("MergeWindow");
        window->SetActive(true);
        // A lambda cannot name itself, so it receives itself as a parameter in order to recurse.
        auto walk = [](auto& self, SceneNode& n) -> void {
            n.SetActive(true);
            for (const auto& child : n.Children())
                self(self, *child);
        };
        walk(walk, *window);
    }
    void FillTheDeck() const {
        const std::vector<std::string> kinds{"1", "2", "3", "4"};
        // The kinds take turns and the level runs from 0 to the top of the kind: with a top level
        // of 3, i = 5 gives kind "2" at level 1. The loop ends only when the board is full, so a
        // unit that cannot be placed must leave it, which the ASSERT does by returning from this
        // helper.
        for (int i = 0; Board().HaveFreeSpace(); ++i) {
            const std::string& kind = kinds[static_cast<size_t>(i) % kinds.size()];
            int top = Board().mergeData->GetMaxLevelMiners(kind).value_or(0);
            ASSERT_TRUE(Board().InstUnit(kind, i % (top + 1)));
        }
    }
};

TEST_P(DeckFraming, NoCellUnitOrBadgeOfTheBoatLiesUnderAWidgetOnAnyScreenShape) {
    // The first shape comes again at the end, under its own name, to show that the framing also
    // recovers after landscape.
    const std::vector<Shape> shapes{{"portrait 9:16", {540, 960}},
                                    {"tall portrait 9:19.5", {1080, 2340}},
                                    {"taller portrait 9:21", {1080, 2520}},
                                    {"landscape", {960, 540}},
                                    {"portrait again, the screen turned back", {540, 960}}};
    const int boat = GetParam();
    Store(PREF_BOAT, boat);
    // Asks for more open cells than needed, since every cell is later required to hold a unit.
    Store(PREF_UPGRADE, 99);
    Store(PREF_LEVEL, 4);
    LaunchWithoutTutorial();
    ASSERT_TRUE(RunUntil([] { return MainUI::Instance()->mergeWindow->ActiveSelf(); }));
    ASSERT_EQ(Board().CurrentBoat()->Level(), boat);
    ASSERT_EQ(Board().boatsPrefabs.size(), 9u) << "a boat left out of the range below";
    FillTheDeck();
    ShowEveryMergeButton();
    Frames(2);
    std::map<std::string, Vec2> deckSpan; // by shape: the projected deck's width and height
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        SetSceneScreenSize(*scene, shape.pixels);
        // The frames let camera and layout react to the new size before anything is measured.
        Frames(2);
        const auto widgets = Widgets();
        ASSERT_FALSE(widgets.empty());
        const Rect screen({0, 0}, shape.pixels);
        const std::vector<Ref<GridItem>>& cells = Board().CurrentBoat()->GridItems();
        Rect deck = Empty();
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            Rect r = Projected(cells[i]->Node(), Empty());
            ASSERT_TRUE(cells[i]->unit);
            r = Projected(cells[i]->unit->Node(), r);
            EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max));
            for (const auto& [name, w] : widgets)
                EXPECT_FALSE(Overlap(r, w)) << name;
            // Adding both corners of the cell's rectangle makes the deck rectangle the union of
            // all cells and their units.
            deck = Grow(Grow(deck, r.min), r.max);
        }
        // The comparison after the loop looks spans up by these names. Indexing a map with an
        // unknown name inserts a zero size, so a renamed shape must be renamed there too.
        deckSpan[shape.name] = {deck.Width(), deck.Height()};
        for (const auto& badge : scene->FindNode(LevelBadge::CANVAS_NAME)->Children()) {
            // Hidden badges are not drawn, so where they lie does not matter.
            if (!badge->ActiveSelf())
                continue;
            Rect r = scene->System<UiSystem>().NodeRect(*badge);
            for (const auto& [name, w] : widgets)
                EXPECT_FALSE(Overlap(r, w)) << "a badge under " << name;
        }
    }
    // Turned on its side, the screen gives the deck its width beside the widgets: the deck
    // is framed at least as large as on the same screen held upright.
    const Vec2 wide = deckSpan["landscape"], upright = deckSpan["portrait 9:16"];
    EXPECT_GE(wide.x, upright.x);
    EXPECT_GE(wide.y, upright.y);
}

// The upper end of the range is excluded, so this runs boats 0 to 8. The test asserts that there
// are nine, so adding a boat fails until the range is extended.
INSTANTIATE_TEST_SUITE_P(EveryBoat, DeckFraming, ::testing::Range(0, 9),
                         [](const auto& info) { return "Boat" + std::to_string(info.param); });

} // namespace
} // namespace dh
