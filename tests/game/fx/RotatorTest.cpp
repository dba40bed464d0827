#include "game/fx/Rotator.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(Rotator, TurnsAboutItsOwnAxesAtTheSameRateWhateverTheFrameRate) {
    // Tilted on its side, so its own up is the world's -x: the spin must follow it.
    const Quat tilt = Quat::Euler(0, 0, 90);
    for (float step : {1.0f / 8, 1.0f / 60, 1.0f / 24}) {
        SCOPED_TRACE(step);
        Scene scene;
        FixedStepRunner runner(scene, step);
        SceneNode& buoy = scene.CreateNode("buoy");
        buoy.SetRotation(tilt);
        Vec3 up = buoy.Up();
        buoy.AddComponent<Rotator>().speedRot = {0, 90, 0};
        runner.RunSeconds(1.0f);
        EXPECT_LT(Quat::Angle(buoy.Rotation(), tilt * Quat::Euler(0, 90, 0)), 0.05f);
        EXPECT_LT((buoy.Up() - up).Length(), 1e-3f);
        runner.RunSeconds(3.0f);
        EXPECT_LT(Quat::Angle(buoy.Rotation(), tilt), 0.05f);
    }
}

} // namespace
} // namespace dh
