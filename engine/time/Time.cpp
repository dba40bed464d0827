/*
 * Reads the active scene's clock afresh on each call, and gives zero while no scene is active.
 */
#include "engine/time/Time.h"

#include "engine/scene/Scene.h"

namespace dh {

double Time::Now() {
    return Scene::Active() ? Scene::Active()->Clock().time : 0.0;
}
float Time::DeltaTime() {
    return Scene::Active() ? Scene::Active()->Clock().deltaTime : 0.0f;
}
int Time::FrameCount() {
    return Scene::Active() ? Scene::Active()->Clock().frameCount : 0;
}

} // namespace dh
