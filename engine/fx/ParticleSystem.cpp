#include "engine/fx/ParticleSystem.h"

#include "engine/fx/ParticleSimulation.h"
#include "engine/log/Log.h"
#include "engine/math/InsertionSort.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace dh {

namespace {

constexpr int RESERVED_AT_MOST = 256; // particles; a system allowed more grows beyond as it emits

float Draw(ValueRange r) {
    return Random::Range(r.min, r.max);
}

// A direction spread evenly over the cap of directions within `halfAngle` of +z.
Vec3 DirectionInCone(float halfAngle) {
    float cosMax = std::cos(halfAngle * DEG2RAD);
    float z = Random::Range(cosMax, 1.0f);
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    float phi = Random::Range(0.0f, 2.0f * PI);
    return {ring * std::cos(phi), ring * std::sin(phi), z};
}

} // namespace

void ParticleSystem::OnEnable() {
    GetScene().System<ParticleSimulation>().Add(*this);
    if (playOnEnable)
        Play();
}

void ParticleSystem::OnDisable() {
    // Nothing of an inactive emitter is drawn, so its particles go with it.
    Stop();
    Clear();
    GetScene().System<ParticleSimulation>().Remove(*this);
}

void ParticleSystem::Play() {
    if (playing || !IsActiveAndEnabled())
        return;
    Validate();
    // Room for as many as it may hold, taken at once: grown while it emits, a fresh
    // system would allocate again and again in its first frames.
    particles.reserve(static_cast<size_t>(std::min(maxParticles, RESERVED_AT_MOST)));
    playing = true;
    playTime = 0.0;
    cycleStartPending = true;
    rateCarry = 0.0;
}

void ParticleSystem::Stop() {
    playing = false;
}

void ParticleSystem::Clear() {
    particles.clear();
}

bool ParticleSystem::IsEmitting() const {
    return playing && (looping || playTime < duration);
}

void ParticleSystem::Replace(float& value, float replacement, const char* what) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", static_cast<double>(replacement));
    LogTagged("fx", Node().Name() + ": " + what + " out of range; using " + shown);
    value = replacement;
}

void ParticleSystem::Validate() {
    // Every step checks every value, so the check stays inline and only a bad one pays.
    auto fix = [&](float& value, bool bad, float replacement, const char* what) {
        if (bad)
            Replace(value, replacement, what);
    };
    fix(duration, !std::isfinite(duration) || duration <= 0.0f, 1.0f, "duration");
    fix(startLifetime.min, !std::isfinite(startLifetime.min) || startLifetime.min <= 0.0f, 1.0f,
        "start lifetime");
    fix(startLifetime.max, !std::isfinite(startLifetime.max) || startLifetime.max <= 0.0f, 1.0f,
        "start lifetime");
    fix(startSpeed.min, !std::isfinite(startSpeed.min), 0.0f, "start speed");
    fix(startSpeed.max, !std::isfinite(startSpeed.max), 0.0f, "start speed");
    fix(startSize.min, !std::isfinite(startSize.min) || startSize.min < 0.0f, 0.0f, "start size");
    fix(startSize.max, !std::isfinite(startSize.max) || startSize.max < 0.0f, 0.0f, "start size");
    fix(endSizeScale, !std::isfinite(endSizeScale) || endSizeScale < 0.0f, 1.0f, "end size scale");
    fix(rateOverTime, !std::isfinite(rateOverTime) || rateOverTime < 0.0f, 0.0f, "rate over time");
    fix(gravity, !std::isfinite(gravity), 0.0f, "gravity");
    fix(shape.radius, !std::isfinite(shape.radius) || shape.radius < 0.0f, 0.0f, "shape radius");
    fix(shape.angle, !std::isfinite(shape.angle) || shape.angle < 0.0f || shape.angle > 180.0f,
        std::isfinite(shape.angle) ? Clamp(shape.angle, 0.0f, 180.0f) : 25.0f, "shape angle");
    for (ParticleBurst& b : bursts) {
        fix(b.time, !std::isfinite(b.time) || b.time < 0.0f || b.time > duration,
            std::isfinite(b.time) ? Clamp(b.time, 0.0f, duration) : 0.0f, "burst time");
        if (b.count < 0) {
            LogTagged("fx", Node().Name() + ": burst count below 0; using 0");
            b.count = 0;
        }
    }
    if (maxParticles < 0) {
        LogTagged("fx", Node().Name() + ": max particles below 0; using 0");
        maxParticles = 0;
    }
}

void ParticleSystem::Age(Particle& p, float dt) const {
    Vec3 g{0.0f, -gravity, 0.0f};
    p.position += p.velocity * dt + g * (0.5f * dt * dt);
    p.velocity += g * dt;
    p.age += dt;
    float u = Clamp01(p.age / p.lifetime);
    p.size = p.startSize * Lerp(1.0f, endSizeScale, u);
    p.color = Color::Lerp(startColor, endColor, u);
}

void ParticleSystem::Emit(int count, float preAge) {
    SceneNode& node = Node();
    Vec3 origin = node.Position();
    Quat rotation = node.Rotation();
    for (int i = 0; i < count && ParticleCount() < maxParticles; ++i) {
        Particle p;
        p.lifetime = Draw(startLifetime);
        Vec3 offset;
        Vec3 direction;
        if (shape.kind == ParticleShape::Kind::Sphere) {
            direction = DirectionInCone(180.0f);
            offset = direction * (shape.radius * std::cbrt(Random::Value()));
        } else {
            direction = DirectionInCone(shape.angle);
            float rho = shape.radius * std::sqrt(Random::Value());
            float psi = Random::Range(0.0f, 2.0f * PI);
            offset = {rho * std::cos(psi), rho * std::sin(psi), 0.0f};
        }
        p.position = origin + rotation * offset;
        p.velocity = rotation * direction * Draw(startSpeed);
        p.startSize = Draw(startSize);
        Age(p, preAge);
        // Emitted early in a long step, it may have lived its whole life already.
        if (p.age < p.lifetime)
            particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // An idle system has nothing to move or emit; its values are checked when it next plays.
    if (!playing && particles.empty())
        return;
    Validate();
    dt = std::max(0.0f, dt);
    for (Particle& p : particles)
        Age(p, dt);
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (IsEmitting()) {
        double from = playTime;
        double to = playTime + dt;
        double length = duration;
        bool inclusive = cycleStartPending;
        cycleStartPending = false;
        emissions.clear();

        double firstCycle = looping ? std::floor(from / length) : 0.0;
        double lastCycle = looping ? std::floor(to / length) : 0.0;
        double burstFrom = from;
        bool burstInclusive = inclusive;
        if (lastCycle - firstCycle >= MAX_CYCLES_PER_STEP) {
            firstCycle = lastCycle - (MAX_CYCLES_PER_STEP - 1);
            burstFrom = firstCycle * length;
            burstInclusive = true;
        }
        for (double cycle = firstCycle; cycle <= lastCycle; cycle += 1.0)
            for (const ParticleBurst& b : bursts) {
                double at = cycle * length + b.time;
                if ((at > burstFrom || (burstInclusive && at >= burstFrom)) && at <= to)
                    emissions.push_back({at, b.count});
            }

        double end = looping ? to : std::min(to, length);
        if (rateOverTime > 0.0f && end > from) {
            // The j-th particle owed falls where the running count crosses j.
            double owed = rateCarry + rateOverTime * (end - from);
            // Rounding over many steps must not lose the particle due at the very end.
            double due = std::floor(owed + 1e-9);
            double carried = rateCarry;
            rateCarry = owed - due;
            // In a very long step only the latest can fit, and only they may still live.
            double first = std::max(1.0, due - maxParticles + 1.0);
            for (double j = first; j <= due; j += 1.0)
                emissions.push_back({from + (j - carried) / rateOverTime, 1});
        }

        InsertionSort(emissions.begin(), emissions.end(),
                      [](const Emission& a, const Emission& b) { return a.time < b.time; });
        for (const Emission& e : emissions)
            Emit(e.count, static_cast<float>(std::max(0.0, to - e.time)));
        playTime = to;
    }
    if (playing && !looping && playTime >= duration && particles.empty())
        playing = false;
}

} // namespace dh
