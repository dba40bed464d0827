#pragma once

namespace dh {

// The active scene's game time, for code that has no scene at hand.
class Time {
public:
    static double Now();
    static float DeltaTime();
    static int FrameCount();
};

} // namespace dh
