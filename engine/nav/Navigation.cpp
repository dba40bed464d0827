#include "engine/nav/Navigation.h"

#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dh {

namespace {

// World units: agents further apart in height than this are on different floors and do not meet.
constexpr float SEPARATION_HEIGHT = 2.0f;

} // namespace

void Navigation::SetMesh(NavMesh newMesh) {
    mesh = std::move(newMesh);
    ++meshVersion;
}

void Navigation::Bake(const SceneNode& root, const NavBakeSettings& settings) {
    SetMesh(NavMesh::Bake(root, settings));
}

void Navigation::OnUnload() {
    SetMesh(NavMesh{});
    agents.clear();
}

void Navigation::Register(NavAgent& agent) {
    if (std::find(agents.begin(), agents.end(), &agent) == agents.end())
        agents.push_back(&agent);
}

void Navigation::Unregister(NavAgent& agent) {
    std::erase(agents, &agent);
}

void Navigation::Step(float dt) {
    for (NavAgent* a : agents)
        a->Walk(dt);
    Separate();
    for (NavAgent* a : agents)
        a->Settle(dt);
}

// A walker that bumps into someone standing on the end of its path will not get there without
// shoving them off it: its walk ends here, beside them.
void Navigation::SettleBeside(NavAgent& walker, const NavAgent& standing, float reach) {
    if (!walker.IsWalking() || standing.IsWalking() || walker.path.corners.empty())
        return;
    Vec3 end = walker.path.corners.back();
    Vec3 there = standing.location.point;
    if (std::hypot(end.x - there.x, end.z - there.z) < reach)
        walker.Arrive();
}

// Overlapping agents are pushed apart along the line between them, each by half the overlap; an
// agent that is stopped does not give way, so the other takes the whole push. A walker pushed
// back against its heading also steps to its right, so two walkers meeting head-on pass each
// other instead of locking.
void Navigation::Separate() {
    for (size_t i = 0; i < agents.size(); ++i) {
        NavAgent& a = *agents[i];
        if (!a.placed)
            continue;
        for (size_t j = i + 1; j < agents.size(); ++j) {
            NavAgent& b = *agents[j];
            if (!b.placed || (a.stopped && b.stopped))
                continue;
            Vec3 d = b.location.point - a.location.point;
            float reach = a.radius + b.radius;
            if (std::fabs(d.y) > SEPARATION_HEIGHT || reach <= 0.0f)
                continue;
            float dist = std::sqrt(d.x * d.x + d.z * d.z);
            if (dist >= reach)
                continue;
            // Two agents on the very same spot part along x, the earlier-enabled one to -x.
            Vec3 dir = dist > 1e-5f ? Vec3{d.x / dist, 0.0f, d.z / dist} : Vec3::Right();
            float overlap = reach - dist;
            float shareA = a.stopped ? 0.0f : (b.stopped ? 1.0f : 0.5f);
            a.push -= dir * (overlap * shareA);
            b.push += dir * (overlap * (1.0f - shareA));
            SettleBeside(a, b, reach);
            SettleBeside(b, a, reach);
        }
    }
    for (NavAgent* a : agents) {
        Vec3 heading{a->velocity.x, 0.0f, a->velocity.z};
        float h = heading.Length(), p = a->push.Length();
        if (h > 1e-6f && p > 0.0f && Vec3::Dot(heading, a->push) < -0.7f * h * p)
            a->push += Vec3{heading.z, 0.0f, -heading.x} * (p / h);
    }
}

} // namespace dh
