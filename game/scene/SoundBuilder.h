#pragma once

#include <string_view>

namespace dh {

class Scene;

// The sound of the music loop.
inline constexpr std::string_view MUSIC_SOUND = "music";

// Renders the sound effects of assets/sounds.json and the music of assets/music.json
// into the scene's mixer, unless an earlier load of this scene did or the output is
// silent, and builds the sound manager that plays them. A file that is missing or damaged leaves its sounds
// out, logged: the game plays on without them.
void BuildSounds(Scene& scene);

} // namespace dh
