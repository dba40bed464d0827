#include "game/scene/looks/BoatLook.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/board/BoatTemplates.h"
#include "game/scene/looks/LookParts.h"
#include "game/scene/looks/Palette.h"

#include <cmath>
#include <string>

namespace dh {

namespace {

constexpr float BEAM_MARGIN = 0.3f;  // hull beyond the deck's sides and stern, world units
constexpr float BOW_LENGTH = 1.4f;   // the rounded bow beyond the deck's front end
constexpr float KEEL = -0.6f;        // the hull's bottom, below the sea
constexpr float BELLY_TOP = 0.25f;   // white below, red above
constexpr float RAIL_HEIGHT = 0.24f; // above the deck
constexpr float RAIL_WIDTH = 0.14f;
constexpr float CELL_SIDE = 1.44f; // cells stand 1.6 apart
constexpr Vec3 CRATE_SIZE{1.3f, 0.55f, 1.4f};

struct HullShape {
    std::vector<Vec2> outline; // x, z
    float sternX = 0.0f;
    float bowStartX = 0.0f; // where the sides start to curve in
    float tipX = 0.0f;
    float halfBeam = 0.0f;

    // The deck's extent along x at a given z.
    float BowEdgeAt(float z) const {
        float t = std::fabs(z) / halfBeam;
        return bowStartX - (bowStartX - tipX) * std::sqrt(std::max(0.0f, 1.0f - t * t));
    }
};

HullShape MakeHullShape(Vec2 deckSize, float inset) {
    HullShape h;
    h.halfBeam = deckSize.y * 0.5f + BEAM_MARGIN - inset;
    h.sternX = deckSize.x * 0.5f + BEAM_MARGIN - inset;
    h.bowStartX = -deckSize.x * 0.5f + 0.4f;
    h.tipX = -deckSize.x * 0.5f - BOW_LENGTH + inset;
    constexpr int BOW_STEPS = 14;
    constexpr int CORNER_STEPS = 4;
    const float corner = 0.5f;
    for (int i = 0; i <= BOW_STEPS; ++i) { // from the +z side round the bow to the -z side
        float a = PI * static_cast<float>(i) / BOW_STEPS;
        h.outline.push_back({h.bowStartX - (h.bowStartX - h.tipX) * std::sin(a), h.halfBeam * std::cos(a)});
    }
    for (int i = 0; i <= CORNER_STEPS; ++i) { // stern corner on the -z side
        float a = -0.5f * PI + 0.5f * PI * static_cast<float>(i) / CORNER_STEPS;
        h.outline.push_back(
            {h.sternX - corner + corner * std::cos(a), -h.halfBeam + corner + corner * std::sin(a)});
    }
    for (int i = 0; i <= CORNER_STEPS; ++i) { // and on the +z side
        float a = 0.5f * PI * static_cast<float>(i) / CORNER_STEPS;
        h.outline.push_back(
            {h.sternX - corner + corner * std::cos(a), h.halfBeam - corner + corner * std::sin(a)});
    }
    return h;
}

// A box from a to b (in the ground plane at height y), `width` across and `height` tall.
void AppendBeam(Mesh& mesh, Vec2 a, Vec2 b, float y, float width, float height, Color color) {
    Vec3 from{a.x, y, a.y}, to{b.x, y, b.y};
    Vec3 d = to - from;
    float length = d.Length();
    if (length <= 1e-4f)
        return;
    mesh.Append(MakeBox({width, height, length + width * 0.5f}, color),
                Mat4::TRS((from + to) * 0.5f, Quat::LookRotation(d), Vec3::One()));
}

Mesh HullMesh(const BoatDefinition& boat, float deck) {
    HullShape hull = MakeHullShape(boat.deckSize, 0.0f);
    Mesh m;
    m.Append(MakeExtrudedPolygon(hull.outline, BELLY_TOP - KEEL, palette::HULL_BELLY),
             Mat4::TRS({0, KEEL, 0}, Quat(), Vec3::One()));
    // The hull's top stays under the deck's surface, so the two never fight for a pixel.
    m.Append(MakeExtrudedPolygon(hull.outline, deck - 0.06f - BELLY_TOP, palette::HULL),
             Mat4::TRS({0, BELLY_TOP, 0}, Quat(), Vec3::One()));
    // The deck's planks run bow to stern, a seam between each.
    HullShape deckShape = MakeHullShape(boat.deckSize, RAIL_WIDTH);
    m.Append(MakeExtrudedPolygon(deckShape.outline, 0.04f, palette::DECK),
             Mat4::TRS({0, deck - 0.04f, 0}, Quat(), Vec3::One()));
    for (float z = -deckShape.halfBeam + 0.4f; z < deckShape.halfBeam - 0.2f; z += 0.4f) {
        float from = deckShape.BowEdgeAt(z) + 0.1f, to = deckShape.sternX - 0.1f;
        if (to > from)
            AppendBeam(m, {from, z}, {to, z}, deck + 0.004f, 0.035f, 0.01f, palette::DECK_SEAM);
    }
    // The rail along the edge, a little in from the hull's side.
    HullShape railShape = MakeHullShape(boat.deckSize, RAIL_WIDTH * 0.5f);
    const std::vector<Vec2>& o = railShape.outline;
    for (size_t i = 0; i < o.size(); ++i)
        AppendBeam(m, o[i], o[(i + 1) % o.size()], deck + RAIL_HEIGHT * 0.5f, RAIL_WIDTH, RAIL_HEIGHT,
                   palette::RAIL);
    // A mast near the bow with a flag, and a life ring on the side facing the camera.
    float mastX = hull.bowStartX - 0.5f;
    m.Append(MakeCylinder(0.09f, 3.4f, 8, palette::MAST),
             Mat4::TRS({mastX, deck + 1.7f, 0}, Quat(), Vec3::One()));
    m.Append(MakeSphere(0.14f, 2, palette::FLAG), Mat4::TRS({mastX, deck + 3.45f, 0}, Quat(), Vec3::One()));
    m.Append(MakeBox({0.05f, 0.55f, 0.9f}, palette::FLAG),
             Mat4::TRS({mastX, deck + 3.0f, -0.47f}, Quat(), Vec3::One()));
    Quat facingSide = Quat::Euler(90, 0, 0);
    float ringX = hull.sternX - 1.0f;
    m.Append(MakeCylinder(0.3f, 0.1f, 12, palette::RAIL),
             Mat4::TRS({ringX, (deck + BELLY_TOP) * 0.5f + 0.05f, -hull.halfBeam - 0.03f}, facingSide,
                       Vec3::One()));
    m.Append(MakeCylinder(0.14f, 0.1f, 12, palette::HULL_BELLY * Color::Hex(0xd0d0d0)),
             Mat4::TRS({ringX, (deck + BELLY_TOP) * 0.5f + 0.05f, -hull.halfBeam - 0.05f}, facingSide,
                       Vec3::One()));
    for (float a : {45.0f, 135.0f}) // red bands on the ring
        m.Append(MakeBox({0.62f, 0.1f, 0.12f}, palette::HULL),
                 Mat4::TRS({ringX, (deck + BELLY_TOP) * 0.5f + 0.05f, -hull.halfBeam - 0.035f},
                           Quat::Euler(0, 0, a) * facingSide, Vec3::One()));
    return m;
}

// Tiles lie on the deck, over its seams: their origin is the deck's surface.
Mesh CellTileMesh() {
    Mesh m = MakeRoundedBox({CELL_SIDE, 0.05f, CELL_SIDE}, 0.14f, 1, palette::CELL_RIM);
    m.Append(MakeRoundedBox({CELL_SIDE - 0.22f, 0.05f, CELL_SIDE - 0.22f}, 0.1f, 1, palette::CELL),
             Mat4::TRS({0, 0.015f, 0}, Quat(), Vec3::One()));
    Mesh placed;
    placed.Append(m, Mat4::TRS({0, 0.03f, 0}, Quat(), Vec3::One()));
    return placed;
}

// A dark, sunken tile with a padlock standing on it, leaning back so that its face
// looks up at the camera (which sees the deck from -z, above).
Mesh PadlockMesh() {
    Mesh m = MakeRoundedBox({CELL_SIDE - 0.08f, 0.04f, CELL_SIDE - 0.08f}, 0.14f, 1, palette::CELL_LOCKED);
    auto at = [](Vec3 p) { return Mat4::TRS(p, Quat(), Vec3::One()); };
    Mesh lock = MakeRoundedBox({0.7f, 0.56f, 0.2f}, 0.1f, 2, palette::LOCK);
    lock.Append(MakeSphere(0.08f, 2, palette::LOCK_DARK), at({0, 0.06f, -0.09f}));
    lock.Append(MakeBox({0.06f, 0.16f, 0.05f}, palette::LOCK_DARK), at({0, -0.06f, -0.09f}));
    for (float x : {-0.22f, 0.22f})
        lock.Append(MakeBox({0.1f, 0.3f, 0.1f}, palette::STEEL), at({x, 0.4f, 0}));
    lock.Append(MakeBox({0.54f, 0.1f, 0.1f}, palette::STEEL), at({0, 0.55f, 0}));
    m.Append(lock, Mat4::TRS({0, 0.36f, 0.05f}, Quat::Euler(35, 0, 0), Vec3::One()));
    Mesh placed;
    placed.Append(m, at({0, 0.02f, 0}));
    return placed;
}

Mesh CrateMesh() {
    // An open crate standing on the deck: its origin is the middle of its floor.
    const Vec3 s = CRATE_SIZE;
    const float t = 0.1f;
    auto at = [](Vec3 p) { return Mat4::TRS(p, Quat(), Vec3::One()); };
    Mesh m = MakeBox({s.x, t, s.z}, palette::CRATE);
    m.Append(MakeBox({s.x, s.y, t}, palette::CRATE), at({0, s.y * 0.5f, -(s.z - t) * 0.5f}));
    m.Append(MakeBox({s.x, s.y, t}, palette::CRATE), at({0, s.y * 0.5f, (s.z - t) * 0.5f}));
    m.Append(MakeBox({t, s.y, s.z - 2 * t}, palette::CRATE), at({-(s.x - t) * 0.5f, s.y * 0.5f, 0}));
    m.Append(MakeBox({t, s.y, s.z - 2 * t}, palette::CRATE), at({(s.x - t) * 0.5f, s.y * 0.5f, 0}));
    // Light bands round the top and corner posts, so the crate reads as a crate.
    for (float z : {-1.0f, 1.0f})
        m.Append(MakeBox({s.x + 0.04f, 0.1f, t + 0.04f}, palette::CRATE_EDGE),
                 at({0, s.y - 0.05f, z * (s.z - t) * 0.5f}));
    for (float x : {-1.0f, 1.0f})
        m.Append(MakeBox({t + 0.04f, 0.1f, s.z}, palette::CRATE_EDGE),
                 at({x * (s.x - t) * 0.5f, s.y - 0.05f, 0}));
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            m.Append(MakeBox({0.14f, s.y + 0.02f, 0.14f}, palette::CRATE_EDGE),
                     at({x * (s.x - 0.14f) * 0.5f, s.y * 0.5f, z * (s.z - 0.14f) * 0.5f}));
    return m;
}

} // namespace

void LockedCellLook::Sync() {
    for (Lock& lock : locks)
        if (lock.cell && lock.padlock)
            lock.padlock->SetActive(!lock.cell->ActiveSelf());
}

void DressBoat(SceneNode& root, const BoatDefinition& boat, float deckHeight) {
    const std::string key = "boat" + std::to_string(boat.level) + "/" + std::to_string(boat.deckSize.x) +
                            "x" + std::to_string(boat.deckSize.y) + "@" + std::to_string(deckHeight);
    SceneNode* model = root.FindChild("Model");
    if (!model)
        model = &root.CreateChild("Model");
    AddPart(*model, "Hull", CachedMesh(key, [&] { return HullMesh(boat, deckHeight); }));

    SharedMesh tile = CachedMesh("cell tile", CellTileMesh);
    SharedMesh padlock = CachedMesh("padlock", PadlockMesh);
    SceneNode& locksNode = model->CreateChild("Locks");
    LockedCellLook& locks = locksNode.AddComponent<LockedCellLook>();
    for (size_t i = 0; i < boat.gridItems.size(); ++i) {
        SceneNode* cell = root.FindChild("GridItem" + std::to_string(i));
        if (!cell)
            continue;
        AddPart(*cell, "Tile", tile, {0, deckHeight, 0});
        MeshRenderer& lock = AddPart(locksNode, "Padlock" + std::to_string(i), padlock,
                                     cell->LocalPosition() + Vec3{0, deckHeight, 0});
        locks.locks.push_back({Ref<SceneNode>(*cell), Ref<SceneNode>(lock.Node())});
    }
    if (SceneNode* box = root.FindChild("BoxForResurces"))
        AddPart(*box, "Crate", CachedMesh("crate", CrateMesh), {0, deckHeight, 0}, {}, true);
}

} // namespace dh
