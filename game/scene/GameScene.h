#pragma once

#include <string_view>

namespace dh {

class Scene;

// The one scene of the game.
inline constexpr std::string_view GAME_SCENE = "Game";

// Builds the whole game into an empty scene from the packaged assets: data assets
// first, then the camera, the board anchor, the level manager and the other managers,
// the tutorial among them unless left out (capture mode leaves it out).
void BuildGameScene(Scene& scene, bool withTutorial = true);
// Registers the builder under GAME_SCENE, so that loads and reloads rebuild it.
void RegisterGameScene(Scene& scene);

} // namespace dh
