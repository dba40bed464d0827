#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

#include <vector>

namespace dh {

// A value drawn uniformly between min and max for each particle.
struct ValueRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct ParticleBurst {
    float time = 0.0f; // seconds into each cycle, 0 to the system's duration
    int count = 1;     // particles, >= 0
};

// Where particles start and where they head, in the emitter node's frame.
struct ParticleShape {
    enum class Kind {
        Sphere, // from inside the sphere, outward from its centre in every direction
        Cone,   // from a disc across the node's forward axis, within `angle` of forward
    };
    Kind kind = Kind::Cone;
    float radius = 0.0f; // world units, >= 0: the sphere's radius or the cone's base disc
    float angle = 25.0f; // cone half-angle in degrees, 0 to 180
};

// One live particle, in world space: it does not follow the emitter once emitted.
struct Particle {
    Vec3 position;
    Vec3 velocity;         // world units per second
    float age = 0.0f;      // seconds since emission
    float lifetime = 0.0f; // seconds it lives in all
    float startSize = 0.0f;
    float size = 0.0f; // world units, now
    Color color;       // now
};

// A CPU particle emitter. Particles are simulated in world space by the
// ParticleSimulation system in the Animation phase, after updates and tweens have
// placed the emitter for the frame; the renderer draws Particles().
//
// Play starts an emission cycle of `duration` seconds: particles by rate all along
// it and every burst at its time (a burst at 0 fires in the first step). A looping
// system starts a new cycle at each end until Stop. Stop ends the emission at once;
// live particles go on and die at the end of their lifetime. Disabling the component
// or deactivating its node stops it and removes its particles.
class ParticleSystem : public Component {
public:
    static constexpr int MAX_CYCLES_PER_STEP = 64;

    // Authored values; values out of their limits are logged and put back in range
    // when the system plays.
    float duration = 1.0f;    // seconds of one emission cycle, > 0
    bool looping = true;      // cycles repeat until Stop
    bool playOnEnable = true; // Play each time the component is enabled: spawned effects start at once
    ValueRange startLifetime{1.0f, 1.0f}; // seconds, > 0
    ValueRange startSpeed{1.0f, 1.0f};    // world units per second along the start direction
    ValueRange startSize{0.1f, 0.1f};     // world units, >= 0
    float endSizeScale = 1.0f;            // size at the end of life, as a multiple of the start size, >= 0
    Color startColor;
    Color endColor;             // blended linearly from the start colour over each life
    float rateOverTime = 10.0f; // particles per second while emitting, >= 0
    std::vector<ParticleBurst> bursts;
    float gravity = 0.0f; // world units per second squared, pulling along world down
    ParticleShape shape;
    int maxParticles = 100; // live particles at most, >= 0; emission beyond it is dropped

    // Starts emitting; does nothing while already playing, or while the component is
    // not active and enabled.
    void Play();
    // Ends emitting; live particles die out by themselves.
    void Stop();
    // Removes every live particle; whether the system plays is unchanged.
    void Clear();
    // From Play until Stop. A system that does not loop also stops by itself once its
    // duration has passed and its last particle has died.
    bool IsPlaying() const { return playing; }
    // Playing and inside an emission cycle.
    bool IsEmitting() const;
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSimulation;
    struct Emission {
        double time; // on the play timeline
        int count;
    };

    void Simulate(float dt);
    void Validate();
    // Logs the value out of range and puts `replacement` in its place.
    void Replace(float& value, float replacement, const char* what);
    // Emits `count` particles that have already lived `preAge` seconds of this step.
    void Emit(int count, float preAge);
    void Age(Particle& p, float dt) const;

    std::vector<Particle> particles;
    bool playing = false;
    double playTime = 0.0;           // seconds since Play
    bool cycleStartPending = false;  // the next step's window includes its start
    double rateCarry = 0.0;          // fraction of a particle owed to the next step
    std::vector<Emission> emissions; // of a step, kept for its room
};

} // namespace dh
