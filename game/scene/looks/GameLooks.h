#pragma once

namespace dh {

class Scene;
struct SceneConfig;

// Dresses the game scene once its builder has made everything: the world and the
// screen now, and every template the managers hold (boats, units, islands, piers,
// effects) so that each copy comes with its look. Call it at the end of the scene's
// build, before the start-up phases spawn anything.
void DressGameScene(Scene& scene, const SceneConfig& config);

} // namespace dh
