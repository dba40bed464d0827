#pragma once

namespace dh {

// Paces a repeated look-up by frames: called once a frame, it answers true on every
// maxCount-th call and false in between.
class CounterFire {
public:
    explicit CounterFire(int maxCount) : maxCount(maxCount) {}

    bool CanFire() {
        if (count + 1 < maxCount) {
            ++count;
            return false;
        }
        count = 0;
        return true;
    }

    int count = 0;    // calls since the last true, 0 to maxCount - 1
    int maxCount = 1; // calls per true, >= 1 (1 or less: every call)
};

} // namespace dh
