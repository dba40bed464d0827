#pragma once

namespace dh {

class Scene;
class TutorialManager;

// The tutorial component and its hand pointer: a canvas of one unit per screen pixel of
// its own, built after the screen so that the hand draws over the buttons. The hand
// never takes a press: the player drags under it.
TutorialManager& BuildTutorial(Scene& scene);

} // namespace dh
