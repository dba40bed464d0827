#pragma once

#include "engine/render/DrawList.h"

namespace dh {

// A small showroom of what the renderer draws, in the game's portrait framing: a boat
// with a crate and a ball on deck, a deckhand, an island with trees and a rock, the
// sea, sparkles, a money counter and a start button. The desktop preview, the
// offscreen render checks and the frame benchmark all draw it.
struct SampleScene {
    DrawList list;
    Vec3 crateCentre;       // world: the orange box
    Vec3 ballCentre;        // world: the yellow sphere
    Vec3 sparkleCentre;     // world: middle of the particles
    ScreenRect startButton; // pixels
    ScreenRect moneyPanel;
    Color crateColor;
    Color ballColor;
    Color buttonColor;
};

// For a viewport of width x height pixels, `time` seconds into the waves and sparkles.
SampleScene BuildSampleScene(int width, int height, float time);

} // namespace dh
