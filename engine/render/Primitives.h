#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/Mesh.h"

#include <span>

namespace dh {

// Low-poly meshes built from primitives, every face flat. They are centred on the
// origin (except the extruded polygon) with y up, and painted in `color`. Sizes in
// world units; below zero they count as zero, and faces that come out of zero area are
// left out. `detail` is the number of steps per quarter turn of a curved surface (at
// least 1); `sides` the number of sides around (at least 3).

Mesh MakeBox(Vec3 size, Color color = Color::White());
// Edges and corners rounded with `radius`, at most half the smallest side.
Mesh MakeRoundedBox(Vec3 size, float radius, int detail, Color color = Color::White());
// Axis along y, caps at -height/2 and +height/2.
Mesh MakeCylinder(float radius, float height, int sides, Color color = Color::White());
// Base at -height/2, tip at +height/2.
Mesh MakeCone(float radius, float height, int sides, Color color = Color::White());
// 4 * detail steps around and 2 * detail bands from pole to pole: detail 1 is an octahedron.
Mesh MakeSphere(float radius, int detail, Color color = Color::White());
// Axis along y; `height` from tip to tip, at least 2 * radius.
Mesh MakeCapsule(float radius, float height, int detail, Color color = Color::White());
// A prism over an outline in the ground plane (x, z) of either winding, from y = 0 up to
// y = height: island shapes. The outline must be a simple polygon (it may be concave);
// one that crosses itself or has no area gives an empty mesh and a log line. A height
// of zero gives the upward face alone.
Mesh MakeExtrudedPolygon(std::span<const Vec2> outline, float height, Color color = Color::White());

} // namespace dh
