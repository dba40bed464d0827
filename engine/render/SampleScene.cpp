/*
 * Fills a DrawList with a demo frame: a boat with cargo and a figure, an island, a ring of
 * sparkles and two overlay widgets. BuildSampleScene takes shared geometry from Meshes(), places
 * it with At() and derives all motion from `time`, so equal arguments give the same scene. It
 * returns the list together with the positions, colours and rectangles of some items, so a caller
 * can find them without repeating the layout arithmetic.
 */
#include "engine/render/SampleScene.h"

#include "engine/render/Primitives.h"

#include <cmath>

namespace dh {
namespace {

// Meshes are built once; every scene built after shares them.
struct SampleMeshes {
    std::shared_ptr<const Mesh> hull, deck, crate, ball, body, head, island, grass, trunk, crown, rock, mast;

    SampleMeshes() {
        auto share = [](Mesh m) { return std::make_shared<const Mesh>(std::move(m)); };
        hull = share(MakeRoundedBox({3.2f, 1.0f, 6.0f}, 0.45f, 2, Color::Hex(0xd9553b)));
        deck = share(MakeBox({2.8f, 0.12f, 5.4f}, Color::Hex(0xf2c98a)));
        // Crate and ball are white here because their colour comes with the instance in
        // BuildSampleScene.
        crate = share(MakeBox({1.0f, 1.0f, 1.0f}, Color::White()));
        ball = share(MakeSphere(0.45f, 3, Color::White()));
        body = share(MakeCapsule(0.28f, 0.95f, 2, Color::Hex(0x3d7bf0)));
        head = share(MakeSphere(0.22f, 2, Color::Hex(0xffd2a8)));
        std::vector<Vec2> shore, meadow;
        // Walks one turn in 14 steps, with the sines bending the radius into an uneven coast. That
        // radius stays between 3.6 and 6.4, so the meadow, 1.1 further in, never collapses or
        // crosses the centre. At i = 0 the radius is 5.5, giving shore (5.5, 0) and meadow (4.4,
        // 0).
        for (int i = 0; i < 14; ++i) {
            float a = 2.0f * PI * static_cast<float>(i) / 14.0f;
            float r = 5.0f + 0.9f * std::sin(3.0f * a) + 0.5f * std::cos(5.0f * a);
            shore.push_back({r * std::cos(a), r * std::sin(a) * 0.75f});
            meadow.push_back({(r - 1.1f) * std::cos(a), (r - 1.1f) * std::sin(a) * 0.75f});
        }
        island = share(MakeExtrudedPolygon(shore, 0.45f, Color::Hex(0xf6dc9a)));
        grass = share(MakeExtrudedPolygon(meadow, 0.2f, Color::Hex(0x7ccf4e)));
        trunk = share(MakeCylinder(0.15f, 0.8f, 6, Color::Hex(0x8a5a36)));
        crown = share(MakeCone(0.8f, 1.8f, 7, Color::Hex(0x2f9e4f)));
        rock = share(MakeSphere(0.6f, 1, Color::Hex(0xa3a9b5)));
        mast = share(MakeCylinder(0.09f, 3.2f, 6, Color::Hex(0xf4ead8)));
    }
};

const SampleMeshes& Meshes() {
    // Built on the first call and kept until the program exits. These references also keep the
    // renderer from dropping the uploaded meshes between frames.
    static const SampleMeshes meshes;
    return meshes;
}

Mat4 At(Vec3 position, Vec3 scale = Vec3::One(), float yawDegrees = 0.0f) {
    return Mat4::TRS(position, Quat::Euler(0, yawDegrees, 0), scale);
}

} // namespace

SampleScene BuildSampleScene(int width, int height, float time) {
    const SampleMeshes& m = Meshes();
    SampleScene s;
    s.crateColor = Color::Hex(0xff8a1f);
    s.ballColor = Color::Hex(0xffd23a);
    s.buttonColor = Color::Hex(0x37c45a);
    DrawList& list = s.list;
    list.time = time;

    Vec3 eye{0, 8.0f, -12.0f};
    Vec3 target{0, 0.6f, 3.5f};
    // A zero height falls back to a square aspect instead of dividing by zero.
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The view matrix is the inverse of the camera's own pose, turning world positions into camera
    // space.
    list.camera.view = Mat4::RigidInverse(eye, Quat::LookRotation(target - eye));
    list.camera.projection = Mat4::Perspective(55.0f, aspect, 0.3f, 150.0f);

    // The boat rides a little on the swell.
    float bob = 0.05f * std::sin(time * 1.4f);
    // Top of the deck: its centre at 0.56 plus half its 0.12 thickness. Whatever stands on deck is
    // placed from this, so it moves with the boat; the crate adds 0.5, half its side, and the ball
    // its radius of 0.45.
    float deckY = 0.62f + bob;
    list.meshes.push_back({m.hull, At({0, 0.1f + bob, 0}), Color::White(), 1, false});
    list.meshes.push_back({m.deck, At({0, 0.56f + bob, 0}), Color::White(), 1, false});
    list.meshes.push_back({m.mast, At({0, deckY + 1.6f, 1.6f}), Color::White(), 1, false});
    s.crateCentre = {-0.7f, deckY + 0.5f, -1.2f};
    list.meshes.push_back({m.crate, At(s.crateCentre, Vec3::One(), 20), s.crateColor, 1, true});
    s.ballCentre = {0.8f, deckY + 0.45f, -0.9f};
    list.meshes.push_back({m.ball, At(s.ballCentre), s.ballColor, 1, true});
    list.meshes.push_back({m.body, At({0.5f, deckY + 0.48f, 0.9f}), Color::White(), 1, true});
    list.meshes.push_back({m.head, At({0.5f, deckY + 1.15f, 0.9f}), Color::White(), 1, false});

    Vec3 isle{1.5f, -0.15f, 14.0f};
    list.meshes.push_back({m.island, At(isle), Color::White(), 1, false});
    list.meshes.push_back({m.grass, At(isle + Vec3{0, 0.45f, 0}), Color::White(), 1, false});
    for (Vec3 t : {Vec3{-1.5f, 0, 0.5f}, Vec3{1.2f, 0, 1.2f}, Vec3{0.2f, 0, -0.9f}, Vec3{2.6f, 0, -0.3f}}) {
        // Tree foot on top of the grass: 0.45 of island plus 0.2 of meadow. The crown, 1.8 tall
        // and centred 1.6 up, starts at 0.7 and so overlaps the top of the 0.8 trunk.
        Vec3 base = isle + t + Vec3{0, 0.65f, 0};
        list.meshes.push_back({m.trunk, At(base + Vec3{0, 0.4f, 0}), Color::White(), 1, true});
        list.meshes.push_back({m.crown, At(base + Vec3{0, 1.6f, 0}), Color::White(), 1, false});
    }
    list.meshes.push_back(
        {m.rock, At(isle + Vec3{-3.0f, 0.7f, -1.2f}, {1.3f, 0.8f, 1.0f}, 30), Color::White(), 1, true});

    s.sparkleCentre = s.crateCentre + Vec3{0, 1.3f, 0};
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 0.52 radians make 6.24, just short of a full turn, so the ring looks
        // evenly spaced.
        float a = static_cast<float>(i) * 0.52f + time * 2.0f;
        // For non-negative time this wraps within 0 to 1 every two seconds. Each sparkle climbs
        // from 0.3 below the centre to 0.3 above it while its alpha falls from 1 to 0.5, then
        // starts again.
        float lift = std::fmod(static_cast<float>(i) * 0.13f + time * 0.5f, 1.0f);
        list.particles.push_back(
            {s.sparkleCentre + Vec3{0.5f * std::cos(a), 0.6f * lift - 0.3f, 0.5f * std::sin(a)}, 0.32f,
             Color::Hex(0xfffbd0, 1.0f - 0.5f * lift)});
    }

    // Widgets scale with the viewport's width, like the game's canvas.
    float u = static_cast<float>(width) / 1080.0f;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    s.moneyPanel = {w * 0.5f - 200 * u,          h - 230 * u, 400 * u,       110 * u, 55 * u,
                    Color::Hex(0x20304a, 0.85f), 0,           Color::Black()};
    list.overlay.push_back(s.moneyPanel);
    // A corner radius of 35 on a 70-unit square makes a circle, and the inset of 20 centres it in
    // the panel's 110 height.
    list.overlay.push_back(ScreenRect{s.moneyPanel.x + 30 * u, s.moneyPanel.y + 20 * u, 70 * u, 70 * u,
                                      35 * u, Color::Hex(0xffc629), 6 * u, Color::Hex(0xd89000)});
    list.overlay.push_back(ScreenText{"1 250", w * 0.5f + 40 * u, s.moneyPanel.y + 55 * u, 64 * u,
                                      TextAlign::Center, Color::White(), 0, Color::Black()});
    s.startButton = {w * 0.5f - 260 * u,  170 * u, 520 * u, 150 * u, 40 * u, s.buttonColor, 8 * u,
                     Color::Hex(0x1f7a36)};
    list.overlay.push_back(s.startButton);
    list.overlay.push_back(ScreenText{"START", w * 0.5f, 170 * u + 75 * u, 76 * u, TextAlign::Center,
                                      Color::White(), 5 * u, Color::Hex(0x1f7a36)});
    return s;
}

} // namespace dh
