#pragma once

namespace dh {

// What a blow needs of whatever it hits: health that goes down, can come back, and a
// death at 0 or below.
class IHealth {
public:
    virtual ~IHealth() = default;

    virtual float Health() const = 0;
    virtual void SetHealth(float value) = 0;
    // Health goes down by `damage`; at 0 or less the owner dies.
    virtual void TakeDamage(float damage) = 0;
    // Health goes up by `increaseHealth`, without an upper bound.
    virtual void RestoreHealth(float increaseHealth) = 0;
    // Once only; later calls do nothing.
    virtual void Death() = 0;
};

} // namespace dh
