#pragma once

namespace dh {

class Scene;

// The light, the sky and the sea of the game, on the scene's "Sea" node (made when
// missing), with the sun shining the way the "Directional Light" node faces; the
// screen's sprites are registered there too (see ScreenLook).
void DressWorld(Scene& scene);

} // namespace dh
