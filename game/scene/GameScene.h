#pragma once

#include <string_view>

namespace dh {

class Scene;

// The one scene of the game.
inline constexpr std::string_view GAME_SCENE = "Game";

// Builds the whole game into an empty scene from the packaged assets: data assets
// first, then the camera, the board anchor, the level manager and the other managers.
void BuildGameScene(Scene& scene);
// Registers the builder under GAME_SCENE, so that loads and reloads rebuild it.
void RegisterGameScene(Scene& scene);

} // namespace dh
