#pragma once

namespace dh {

class DesktopSession;
class Scene;
class WebFrontEnd;

// What the page may read of the running game, for its tests and nothing else: the
// state dump with the game time and frame count (deckhands_state), and where on the
// canvas a finger presses a button (deckhands_button_point) or drags a unit from one
// cell to another (deckhands_drag_points), in CSS pixels from the canvas's top-left.
// Reading changes nothing in the game.
void ExposeStateHook(Scene& scene, const DesktopSession& session, const WebFrontEnd& window);

} // namespace dh
