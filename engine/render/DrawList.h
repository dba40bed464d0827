#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/render/Environment.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace dh {

// What the renderer draws in one frame. Adapters fill it from the scene's mesh
// renderers, the main camera, the particle systems and the widgets.

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    Mat4 world;                   // mesh space to world space
    Color color = Color::White(); // multiplies the vertex colours
    float opacity = 1.0f;         // 0 to 1; below 1 drawn blended, after everything solid
    bool castsBlobShadow = false; // a soft dark disc on the ground under the mesh's lowest point
};

struct CameraView {
    Mat4 view;       // world to camera space (left-handed, looking along +z)
    Mat4 projection; // camera to clip space
};

// A camera-facing square, softly round.
struct ParticleQuad {
    Vec3 position;     // world, centre
    float size = 0.2f; // world units across, >= 0
    Color color;       // alpha fades it
};

// Screen-space items are in pixels from the viewport's lower-left corner.
struct ScreenRect {
    float x = 0.0f; // lower-left corner
    float y = 0.0f;
    float width = 0.0f;        // >= 0
    float height = 0.0f;       // >= 0
    float cornerRadius = 0.0f; // at most half the smaller side
    Color color;
    float outlineWidth = 0.0f; // pixels inside the edge drawn in outlineColor; 0 for none
    Color outlineColor = Color::Black();
};

struct ScreenText {
    // UTF-8; '\n' breaks lines. A view, so that a frame copies no text: whoever adds it
    // keeps the characters alive until the list is drawn (widgets' texts live in the scene).
    std::string_view text;
    float x = 0.0f; // anchor: lines align on it as `align` says, the block centres on it
    float y = 0.0f;
    float size = 32.0f; // pixel height of a line
    TextAlign align = TextAlign::Center;
    Color color = Color::White();
    float outlineWidth = 0.0f; // pixels round each glyph, at most about size / 8; 0 for none
    Color outlineColor = Color::Black();
};

using OverlayItem = std::variant<ScreenRect, ScreenText>;

struct DrawList {
    CameraView camera;
    Environment environment;
    float time = 0.0f; // seconds; moves the waves
    std::vector<MeshDraw> meshes;
    std::vector<ParticleQuad> particles;
    std::vector<OverlayItem> overlay; // over the 3D picture, each over the ones before it
};

} // namespace dh
