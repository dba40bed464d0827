#pragma once

namespace dh {

class Scene;

// The game scene for recording promotional video: the play scene without its tutorial,
// with the four capture components (reset save, money, every unlocked buy button shown,
// a fully upgraded boat), the staged enemy encounter and an on-screen button,
// "SpawnEnemyButton", that triggers it. Every load resets the save again.
void BuildCaptureScene(Scene& scene);
// Registers it under the game scene's name, so that reloads rebuild it too.
void RegisterCaptureScene(Scene& scene);

} // namespace dh
