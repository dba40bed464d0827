#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"

namespace dh {

class GlyphAtlas;
class Scene;

// The frame of a scene as the renderer draws it: every mesh renderer that shows
// something, seen through the scene's main camera, in the detail its figure's size on
// this screen calls for (LevelOfDetail); the live particles of every particle
// system as camera-facing quads; then every widget on top, images as rounded rectangles
// (or their named sprite from the scene's RenderSettings) and texts placed in their
// rectangles; a button the pointer holds down draws squashed a little toward its
// middle, so that a press shows at once. The light, sky and sea come from the
// RenderSettings too.
//
// Without a main camera there is nothing to see the world with: the frame is the sky
// and the widgets. `font` places texts aligned to the top or bottom of their rectangle
// by their real height; without it a line counts as its font size.
//
// Built into `list`, whose storage is kept: a list held from frame to frame is rebuilt
// without allocating once it has held a frame as busy. Its texts are views into the
// widgets, valid until they change.
void BuildSceneDraw(Scene& scene, DrawList& list, const GlyphAtlas* font = nullptr);
// A fresh list, for a single picture.
DrawList BuildSceneDraw(Scene& scene, const GlyphAtlas* font = nullptr);

// The size in pixels of the picture the scene is drawn into: the cameras' aspect and
// the widgets' layout follow it. Set at start-up and on every resize.
void SetSceneScreenSize(Scene& scene, Vec2 pixels);

} // namespace dh
