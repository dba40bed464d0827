/*
 * Builds the shapes of islands, piers and resources from primitives, fitted to the data the nodes
 * carry: a NavSurface gives the outline of a ground or pier, and a Resurce gives the pieces of a
 * tree or rock. Outlines are flattened to the x-z plane, rounded, then moved in or out to make the
 * bands of sand, grass and water. The parts of a resource hang on its own piece nodes, so each
 * disappears with its piece. RockRubble is the one part that works after the build, swapping a
 * rock's core for rubble.
 */
#include "game/scene/looks/IslandLook.h"

#include "engine/nav/NavSurface.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Triangulate.h"
#include "engine/scene/SceneNode.h"
#include "game/island/Resurce.h"
#include "game/scene/looks/LookParts.h"
#include "game/scene/looks/Palette.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

// With these two values the sand reaches 0.7 outside the walkable outline, and bright grass begins
// 0.8 inside it.
constexpr float BEACH = 0.7f;        // sand beyond the walkable outline, world units
constexpr float MEADOW_INSET = 0.8f; // grass inside it
constexpr float GROUND_TOP = 0.0f;   // where the walkers' feet are
constexpr float ISLAND_FOOT = -1.0f; // deep enough under the sea
constexpr float STUMP = 0.45f;       // what is left of a felled tree, world units tall
// Also 0.15 below the top of the sand, so the sheet of light water stays under the beach.
constexpr float SHALLOWS_Y = -0.19f; // a little over the sea's highest crest

Mat4 At(Vec3 p, Vec3 euler = {}, Vec3 scale = Vec3::One()) {
    return Mat4::TRS(p, Quat::Euler(euler), scale);
}

// The outline moved outward by `d` (inward when negative), each corner along the
// bisector of its edges' normals.
std::vector<Vec2> Offset(const std::vector<Vec2>& outline, float d) {
    size_t n = outline.size();
    // The sign of the area tells which way the outline winds. It flips the normals so that they
    // point outward for either winding.
    float sign = SignedArea2(outline) >= 0.0f ? 1.0f : -1.0f;
    std::vector<Vec2> out;
    out.reserve(n);
    auto normal = [&](Vec2 a, Vec2 b) {
        Vec2 e = b - a;
        float l = std::sqrt(e.x * e.x + e.y * e.y);
        // Two equal neighbouring points make an edge without direction; a zero normal leaves the
        // corner to the other edge.
        return l > 1e-6f ? Vec2{e.y, -e.x} * (sign / l) : Vec2{};
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = outline[(i + n - 1) % n], cur = outline[i], next = outline[(i + 1) % n];
        Vec2 m = normal(prev, cur) + normal(cur, next);
        float l = std::sqrt(m.x * m.x + m.y * m.y);
        // The normals cancel where the outline doubles back on itself. There is no bisector to
        // follow, so the corner stays put.
        if (l < 1e-6f) {
            out.push_back(cur);
            continue;
        }
        m = m / l;
        // A sharp corner moves further so the edges keep their distance, within reason.
        float cosHalf = std::max(m.x * normal(cur, next).x + m.y * normal(cur, next).y, 0.5f);
        out.push_back(cur + m * (d / cosHalf));
    }
    // Moving corners inward can make a narrow outline cross itself. If the result cannot be
    // triangulated, the unmoved outline is used, so that band loses its inset or margin but still
    // has a shape.
    return TriangulatePolygon(out) ? out : outline;
}

// Rounder: each corner cut into two, so hand-drawn polygons look like shores.
std::vector<Vec2> Smooth(const std::vector<Vec2>& outline, int passes) {
    // Each pass doubles the number of points: 4 corners become 8, then 16.
    std::vector<Vec2> o = outline;
    for (int p = 0; p < passes; ++p) {
        std::vector<Vec2> next;
        for (size_t i = 0; i < o.size(); ++i) {
            Vec2 a = o[i], b = o[(i + 1) % o.size()];
            // Keeps the points at a quarter and three quarters of each edge and drops the corners.
            // An edge from 0 to 4 leaves points at 1 and 3, so the shore lies slightly inside the
            // original at convex corners.
            next.push_back(a * 0.75f + b * 0.25f);
            next.push_back(a * 0.25f + b * 0.75f);
        }
        o = std::move(next);
    }
    return o;
}

// Drops the height: a plan point's y is the world's z axis, which the placement code below has to
// turn back.
std::vector<Vec2> Plan(const std::vector<Vec3>& points) {
    std::vector<Vec2> out;
    for (Vec3 p : points)
        out.push_back({p.x, p.z});
    return out;
}

// A closed, wavy oval of 18 points for a ground without a usable outline. The radius stays between
// 5.3 and 7.7 before it is stretched along x and squeezed along z; the dice only shift the phase
// of one wave.
std::vector<Vec2> DefaultShore(LookDice& dice) {
    std::vector<Vec2> o;
    float phase = dice.Range(0.0f, 6.28f);
    for (int i = 0; i < 18; ++i) {
        float a = 2.0f * PI * static_cast<float>(i) / 18.0f;
        float r = 6.5f + 0.8f * std::sin(3.0f * a + phase) + 0.4f * std::cos(5.0f * a);
        o.push_back({r * std::cos(a) * 1.1f, r * std::sin(a) * 0.8f});
    }
    return o;
}

// A point along the polygon's edges at fraction t of its perimeter.
Vec2 AlongEdge(const std::vector<Vec2>& o, float t) {
    float total = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        Vec2 e = o[(i + 1) % o.size()] - o[i];
        total += std::sqrt(e.x * e.x + e.y * e.y);
    }
    // Walks the edges and subtracts their lengths until the rest fits in one. On a square with
    // sides of 2, t = 0.6 wants 4.8 and lands 0.8 along the third edge.
    float want = t * total;
    for (size_t i = 0; i < o.size(); ++i) {
        Vec2 a = o[i], b = o[(i + 1) % o.size()];
        Vec2 e = b - a;
        float l = std::sqrt(e.x * e.x + e.y * e.y);
        if (want <= l && l > 0)
            return a + e * (want / l);
        want -= l;
    }
    // Rounding may leave a tiny rest when t is close to 1. The first point is also the end of the
    // perimeter, so it is the right answer then.
    return o.front();
}

// Stacks slabs whose tops differ by a few hundredths, so that overlapping layers do not share a
// surface and flicker.
Mesh GroundMesh(const std::vector<Vec2>& walk, const std::vector<std::vector<Vec2>>& ponds) {
    Mesh m;
    auto slab = [&](const std::vector<Vec2>& outline, float top, float bottom, Color c) {
        // The polygon is extruded upward from zero, hence the height as thickness and the shift
        // down to the bottom.
        m.Append(MakeExtrudedPolygon(outline, top - bottom, c), At({0, bottom, 0}));
    };
    slab(Offset(walk, BEACH), GROUND_TOP - 0.04f, ISLAND_FOOT, palette::SAND);
    // Reaches 0.2 further out than the bright grass and lies 0.03 lower, which leaves a dark rim
    // around the meadow.
    slab(Offset(walk, -MEADOW_INSET + 0.2f), GROUND_TOP - 0.01f, GROUND_TOP - 0.2f, palette::GRASS_DARK);
    slab(Offset(walk, -MEADOW_INSET), GROUND_TOP + 0.02f, GROUND_TOP - 0.2f, palette::GRASS);
    for (const std::vector<Vec2>& pond : ponds) {
        // Pond layers sit above the grass because the meadow slab has no hole cut in it: first a
        // sandy edge 0.25 wide, then the water 0.02 higher.
        slab(Offset(pond, 0.25f), GROUND_TOP + 0.03f, GROUND_TOP - 0.1f, palette::SAND);
        slab(pond, GROUND_TOP + 0.05f, GROUND_TOP - 0.1f, palette::SEA_CREST);
    }
    return m;
}

Mesh ShoreDecorMesh(const std::vector<Vec2>& walk, LookDice& dice) {
    Mesh m;
    // Pebbles follow a line about 0.3 outside the walkable outline. Plants follow one 1.1 inside
    // it, clear of the grass edge.
    std::vector<Vec2> beach = Offset(walk, BEACH * 0.45f), meadowEdge = Offset(walk, -MEADOW_INSET - 0.3f);
    int pebbles = 5 + dice.Below(4);
    for (int i = 0; i < pebbles; ++i) {
        Vec2 p = AlongEdge(beach, dice.Range(0.0f, 1.0f));
        float s = dice.Range(0.25f, 0.5f);
        m.Append(MakeSphere(1.0f, 2, dice.Below(2) ? palette::STONE : palette::STONE_DARK),
                 At({p.x, GROUND_TOP - 0.05f, p.y}, {0, dice.Range(0, 90), 0}, {s * 1.3f, s * 0.7f, s}));
    }
    // About one plant in three is a flower, the others bushes.
    int plants = 6 + dice.Below(5);
    for (int i = 0; i < plants; ++i) {
        Vec2 p = AlongEdge(meadowEdge, dice.Range(0.0f, 1.0f));
        if (dice.Below(3) == 0) { // a flower: a stalk and a bright head
            Color head = dice.Below(2) ? palette::FLOWER_PINK : palette::FLOWER_YELLOW;
            m.Append(MakeCylinder(0.03f, 0.3f, 4, palette::GRASS_DARK), At({p.x, 0.15f, p.y}));
            m.Append(MakeSphere(0.1f, 1, head), At({p.x, 0.32f, p.y}));
        } else { // a bush of two or three balls
            // The balls shrink by a fifth of s each and step sideways. With s = 0.4 the radii are
            // 0.4, 0.32 and 0.24, at x offsets of -0.2, 0.04 and 0.28.
            float s = dice.Range(0.35f, 0.55f);
            int balls = 2 + dice.Below(2);
            for (int b = 0; b < balls; ++b)
                m.Append(MakeSphere(s * (1.0f - 0.2f * static_cast<float>(b)), 2,
                                    b % 2 ? palette::LEAVES_LIGHT : palette::BUSH),
                         At({p.x + s * 0.6f * static_cast<float>(b) - s * 0.5f, s * 0.5f,
                             p.y + s * 0.3f * static_cast<float>(b % 2)},
                            {0, dice.Range(0, 90), 0}));
        }
    }
    return m;
}

enum class TreeKind { Pine, Oak, Birch };

TreeKind TreeOf(const std::string& name) {
    if (name.find("Pine") != std::string::npos)
        return TreeKind::Pine;
    if (name.find("Birch") != std::string::npos)
        return TreeKind::Birch;
    // A name that mentions neither pine nor birch means an oak, so an unknown tree still gets a
    // crown.
    return TreeKind::Oak;
}

bool IsRock(const std::string& name, const Resurce* resurce) {
    // The name alone is enough, so a rock without the Resurce component is recognised too.
    return name.find("Rock") != std::string::npos || (resurce && resurce->ID() == "stone");
}

} // namespace

void DressIslandGround(SceneNode& ground, const std::string& seed) {
    // One run of dice serves the whole ground. A default shore draws from it first, which shifts
    // the draws that place the pebbles and plants.
    LookDice dice(seed);
    std::vector<Vec2> walk;
    std::vector<std::vector<Vec2>> ponds;
    const NavSurface* surface = ground.GetComponent<NavSurface>();
    // Only the first area shapes the island, and it needs at least three corners to enclose
    // anything.
    if (surface && !surface->Areas().empty() && surface->Areas().front().outline.size() >= 3) {
        const NavArea& area = surface->Areas().front();
        walk = Smooth(Plan(area.outline), 2);
        for (const auto& hole : area.holes)
            ponds.push_back(Smooth(Plan(hole), 2));
    } else {
        walk = DefaultShore(dice);
    }
    // A final check on the rounded outline, since every mesh below is built from it.
    if (!TriangulatePolygon(walk))
        walk = DefaultShore(dice);
    AddPart(ground, "Island", CachedMesh("ground/" + seed, [&] { return GroundMesh(walk, ponds); }));
    // Light water round the beach, just over the highest wave, seen through.
    MeshRenderer& shallows = AddPart(
        ground, "Shallows",
        CachedMesh("shallows/" + seed,
                   [&] { return MakeExtrudedPolygon(Offset(walk, BEACH + 1.1f), 0.0f, palette::SHALLOWS); }),
        {0, SHALLOWS_Y, 0});
    shallows.opacity = 0.55f;
    AddPart(ground, "Shore", CachedMesh("shore/" + seed, [&] { return ShoreDecorMesh(walk, dice); }));
}

void DressPier(SceneNode& pier) {
    // Measures for a pier without a navigation surface; otherwise the bounds of its outline
    // replace all four.
    float width = 2.4f, from = -1.0f, to = 7.5f, y = GROUND_TOP;
    if (const NavSurface* surface = pier.GetComponent<NavSurface>(); surface && !surface->Areas().empty()) {
        // Starts inside out so that the first point sets both bounds.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (Vec3 p : surface->Areas().front().outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        width = hi.x - lo.x;
        from = lo.z;
        to = hi.z;
        y = hi.y;
    }
    std::string key = "pier/" + std::to_string(width) + "/" + std::to_string(from) + "/" + std::to_string(to);
    AddPart(pier, "Planks", CachedMesh(key, [&] {
                Mesh m;
                // Planks are 0.36 deep at steps of 0.42, which leaves gaps of 0.06. Every third
                // one after the first is tinted darker. Their centres lie 0.05 below y, so the
                // walking surface is exactly at y.
                for (float z = from + 0.2f; z < to - 0.1f; z += 0.42f)
                    m.Append(MakeBox({width, 0.1f, 0.36f},
                                     z > from + 0.6f && static_cast<int>((z - from) / 0.42f) % 3 == 0
                                         ? palette::PLANK * Color::Hex(0xe8e0d8)
                                         : palette::PLANK),
                             At({0, y - 0.05f, z}));
                for (float x : {-0.5f, 0.5f})
                    m.Append(MakeBox({0.16f, 0.08f, to - from}, palette::POST),
                             At({x * (width - 0.2f), y - 0.13f, (from + to) * 0.5f}));
                // Posts stand in the water half; the island's end rests on the beach.
                for (float z = from + 0.3f; z < from + (to - from) * 0.6f; z += 2.4f)
                    for (float x : {-0.5f, 0.5f})
                        m.Append(MakeCylinder(0.12f, 1.6f, 6, palette::POST),
                                 At({x * (width + 0.1f), y - 0.6f, z}));
                return m;
            }));
}

void DressResurce(SceneNode& root, const std::string& templateName) {
    Resurce* resurce = root.GetComponent<Resurce>();
    // The piece carried away is a template of its own, so its look is attached here, where the
    // resource's kind is known.
    if (resurce)
        AddLook(resurce->resBackpackPrefab,
                [kind = resurce->ID()](SceneNode& piece) { DressCarriedPiece(piece, kind); });
    SceneNode* model =
        resurce && resurce->modelResurce ? resurce->modelResurce.Get() : root.FindChild("Model");
    // With no model named by the component and no child called "Model", a new node takes the fixed
    // parts.
    if (!model)
        model = &root.CreateChild("Model");
    // Empty references are left out, so the indices below count existing pieces and may differ
    // from positions in partsOfRes.
    std::vector<SceneNode*> pieces;
    if (resurce)
        for (const Ref<SceneNode>& p : resurce->partsOfRes)
            if (p)
                pieces.push_back(p.Get());
    float top = 0.0f; // the highest piece
    for (SceneNode* p : pieces)
        top = std::max(top, p->LocalPosition().y);

    if (IsRock(templateName, resurce)) {
        // The height of the highest piece decides between a large and a small rock; a rock without
        // pieces is small.
        float size = top > 1.3f ? 1.0f : 0.7f;
        MeshRenderer& core = AddPart(
            *model, "Core",
            CachedMesh(
                "rock core/" + std::to_string(size),
                [size] {
                    Mesh m = MakeSphere(1.0f, 2, palette::STONE);
                    Mesh placed;
                    placed.Append(m, At({0, 0.45f * size, 0}, {0, 20, 0}, Vec3{1.1f, 0.75f, 1.0f} * size));
                    placed.Append(MakeSphere(0.5f, 2, palette::STONE_DARK),
                                  At({0.5f * size, 0.25f, -0.3f * size}, {0, 50, 0}, Vec3::One() * size));
                    return placed;
                }),
            {}, {}, true);
        MeshRenderer& rubble = AddPart(
            root, "Rubble", CachedMesh("rock rubble/" + std::to_string(size), [size] {
                Mesh m;
                const Vec3 stones[] = {{0.0f, 0.0f, 0.0f},
                                       {0.45f, 0.0f, 0.2f},
                                       {-0.4f, 0.0f, 0.25f},
                                       {0.15f, 0.0f, -0.45f},
                                       {-0.3f, 0.0f, -0.3f}};
                for (size_t i = 0; i < std::size(stones); ++i)
                    m.Append(MakeSphere(0.22f + 0.05f * static_cast<float>(i % 2), 1,
                                        i % 2 ? palette::STONE_DARK : palette::STONE),
                             At(stones[i] * size + Vec3{0.0f, 0.06f, 0.0f},
                                {0, 35.0f * static_cast<float>(i), 0}, Vec3{1.2f, 0.5f, 1.0f} * size));
                return m;
            }));
        // Stays hidden until RockRubble finds the resource dead. Without a Resurce no swap is
        // added, and the core remains.
        rubble.Node().SetActive(false);
        if (resurce) {
            RockRubble& swap = root.AddComponent<RockRubble>();
            swap.rock = Ref<Resurce>(*resurce);
            swap.core = Ref<SceneNode>(core.Node());
            swap.rubble = Ref<SceneNode>(rubble.Node());
        }
        SharedMesh chunk = CachedMesh("rock chunk", [] { return MakeSphere(0.45f, 2, palette::STONE); });
        SharedMesh chunkDark =
            CachedMesh("rock chunk dark", [] { return MakeSphere(0.4f, 2, palette::STONE_DARK); });
        for (size_t i = 0; i < pieces.size(); ++i) {
            Vec3 at = pieces[i]->LocalPosition();
            // Moves the chunk 30 percent of the way back to the axis: for a piece 1.0 out, the
            // chunk sits at 0.7, close against the core. The turns grow with the index so that
            // neighbours do not look alike.
            AddPart(*pieces[i], "Chunk", i % 2 ? chunkDark : chunk, Vec3{-at.x, 0.0f, -at.z} * 0.3f,
                    {15.0f * static_cast<float>(i), 40.0f * static_cast<float>(i), 0});
        }
        return;
    }
    TreeKind kind = TreeOf(templateName);
    if (top <= 0.0f)
        top = 2.5f;
    Color bark = kind == TreeKind::Birch ? Color::Hex(0xf2efe6) : palette::BARK;
    // A stump stands for good; each piece brings the stretch of trunk below it, so the
    // tree gets shorter as its pieces break off, down to the stump.
    AddPart(*model, "Stump",
            CachedMesh("stump/" + std::to_string(static_cast<int>(kind)),
                       [&] {
                           Mesh m;
                           m.Append(MakeCylinder(0.24f, STUMP, 7, bark), At({0, STUMP * 0.5f, 0}));
                           m.Append(MakeCylinder(0.2f, 0.01f, 7, palette::LOG_END), At({0, STUMP, 0}));
                           return m;
                       }),
            {}, {}, true);
    // Sorts indices rather than the pieces, because the crown below still depends on the list's
    // own order. Pieces of equal height keep that order.
    std::vector<size_t> byHeight(pieces.size());
    for (size_t i = 0; i < byHeight.size(); ++i)
        byHeight[i] = i;
    std::stable_sort(byHeight.begin(), byHeight.end(), [&](size_t a, size_t b) {
        return pieces[a]->LocalPosition().y < pieces[b]->LocalPosition().y;
    });
    float below = STUMP;
    for (size_t i : byHeight) {
        Vec3 at = pieces[i]->LocalPosition();
        // The stretch from the previous piece, or the stump, up to this one. Pieces at 0.95 and
        // 1.45 over the stump's 0.45 get 0.5 each. The minimum keeps a cylinder with real height
        // when two pieces are level.
        float length = std::max(at.y - below, 0.05f);
        std::string key =
            "trunk piece/" + std::to_string(static_cast<int>(kind)) + "/" + std::to_string(length);
        AddPart(*pieces[i], "Trunk",
                CachedMesh(key,
                           [&] {
                               // The extra 0.02 makes neighbouring stretches overlap, which closes
                               // the seams.
                               Mesh m = MakeCylinder(0.2f, length + 0.02f, 7, bark);
                               if (kind == TreeKind::Birch && length > 0.3f)
                                   m.Append(MakeBox({0.42f, 0.06f, 0.1f}, Color::Hex(0x3a3a3a)),
                                            At({0, 0.0f, -0.17f}, {0, 0, 8}));
                               return m;
                           }),
                Vec3{-at.x, -length * 0.5f, -at.z});
        below = at.y;
    }
    Color leaves[2] = {palette::LEAVES, palette::LEAVES_LIGHT};
    if (kind == TreeKind::Pine)
        leaves[0] = Color::Hex(0x2e9a58), leaves[1] = Color::Hex(0x3fb36a);
    if (kind == TreeKind::Birch)
        leaves[0] = Color::Hex(0x9bdc5a), leaves[1] = Color::Hex(0xc4ea6a);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Runs from 0 to 1 in list order; a lone piece gets 0 and avoids a division by zero.
        float t = pieces.size() > 1 ? static_cast<float>(i) / static_cast<float>(pieces.size() - 1) : 0.0f;
        Color c = leaves[i % 2];
        // Pieces sit round the trunk; their meshes lean back toward it so the crown is
        // whole, and it thins from the top as the last pieces break off first.
        Vec3 at = pieces[i]->LocalPosition();
        Vec3 toAxis{-at.x, 0.0f, -at.z};
        if (kind == TreeKind::Pine) {
            // The cone narrows from 1.0 for the first piece to 0.45 for the last: three pieces
            // give 1.0, 0.725 and 0.45. A proper pine shape therefore needs its pieces listed from
            // the bottom up.
            float r = 1.0f - 0.55f * t;
            std::string key = "pine tier/" + std::to_string(i % 2) + "/" + std::to_string(r);
            AddPart(*pieces[i], "Needles", CachedMesh(key, [=] { return MakeCone(r, 0.85f, 8, c); }),
                    toAxis * 0.85f);
        } else {
            // Oak clusters are larger and lean further inward than birch ones, for a denser crown.
            float r = kind == TreeKind::Oak ? 0.66f : 0.52f;
            float lean = kind == TreeKind::Oak ? 0.45f : 0.35f;
            std::string key =
                "leaf cluster/" + std::to_string(static_cast<int>(kind)) + std::to_string(i % 2);
            AddPart(*pieces[i], "Leaves", CachedMesh(key, [=] { return MakeSphere(r, 2, c); }), toAxis * lean,
                    {0, 30.0f * static_cast<float>(i), 0});
        }
    }
}

void RockRubble::OnLateUpdate() {
    // Read anew on each update, so the core returns if the resource comes back to life. A missing
    // rock counts as alive.
    const bool dead = rock && rock->isDead;
    if (core)
        core->SetActive(!dead);
    if (rubble)
        rubble->SetActive(dead);
}

void DressCarriedPiece(SceneNode& root, const std::string& resourceKind) {
    SceneNode* model = root.FindChild("Model");
    // Without a "Model" child the piece's root takes the mesh directly.
    if (!model)
        model = &root;
    if (resourceKind == "stone") {
        AddPart(*model, "Stone",
                CachedMesh("carried stone", [] { return MakeSphere(0.17f, 1, palette::STONE); }), {},
                {20, 30, 0});
        return;
    }
    // Every kind other than stone is shown as a log.
    AddPart(*model, "Log", CachedMesh("carried log", [] {
        Mesh m = MakeCylinder(0.09f, 0.42f, 7, palette::LOG);
        // The light core is thinner but 0.01 longer than the bark, so it shows only as pale discs
        // at the two ends.
        m.Append(MakeCylinder(0.07f, 0.43f, 7, palette::LOG_END), Mat4::Identity());
        Mesh placed;
        // The cylinders stand upright when made; appending the pair with a quarter turn lays the
        // whole log along x.
        placed.Append(m, At({}, {0, 0, 90}));
        return placed;
    }));
}

} // namespace dh
