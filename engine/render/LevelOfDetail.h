#pragma once

#include "engine/math/Vec3.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace dh {

class Scene;

// How finely the figure under this node is drawn, chosen by the size it shows on screen:
// the mesh renderers that name it (MeshRenderer::detail) draw their coarse meshes while
// it is small. On a rasteriser that sets up triangles on the CPU each one costs alike,
// however few pixels it covers, and curves cut finer than a pixel or two show nothing.
// The choice lags a little each way, so that a figure whose size hovers at the threshold
// does not flicker between its two looks.
class LevelOfDetail : public Component {
public:
    // Back to full detail only once the figure is this many times the threshold across.
    static constexpr float HYSTERESIS = 1.1f;

    Vec3 centre;               // of a sphere round the figure, in this node's space
    float radius = 1.0f;       // of that sphere, in this node's space (its scale applies); > 0
    float coarseBelow = 80.0f; // pixels across that sphere under which the coarse meshes draw; 0 never

    // Whether its meshes draw coarse: never while it is switched off.
    bool Coarse() const;

    // Pixels across the sphere, seen through a perspective `camera` on a screen
    // `screenHeight` pixels tall; unbounded for a sphere round or behind the camera,
    // whose size on screen cannot be told (it keeps its full detail).
    float PixelsAcross(const CameraView& camera, float screenHeight) const;
    // A figure starts at full detail, so the first choice goes by the threshold alone.
    void Choose(const CameraView& camera, float screenHeight);

private:
    bool coarse = false;
};

// Every enabled level of detail on an active node chooses, for the picture `camera`
// takes on a screen `screenHeight` pixels tall.
void ChooseDetailLevels(const Scene& scene, const CameraView& camera, float screenHeight);

} // namespace dh
