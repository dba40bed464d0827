/*
 * Places a row of scene objects along a spline and reshapes that spline from stored offsets.
 * SetObj() walks the slots of the row, moving the object that a slot of lastInstanceObj already
 * holds and spawning one where it holds none; that list carries the placement from one call to the
 * next until Done() or a fresh row empties it. Requests that cannot be met are logged through
 * Report and end the call.
 */
#include "game/tools/NiceInstantiateFood.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/Tools.h"

#include <string>
#include <utility>

namespace dh {

namespace {

void Report(const Component& tool, const std::string& problem) {
    LogTagged("placement", tool.Node().Name() + ": " + problem);
}

} // namespace

void NiceInstantiateFood::SetObj() {
    if (!spline)
        return Report(*this, "no spline to place along");
    if (countInLine < 2)
        return Report(*this, "countInLine is " + std::to_string(countInLine) + ", a row needs at least 2");
    if (!modifyLast)
        lastInstanceObj.clear();
    Template previous;
    for (int i = 0; i < countInLine; ++i) {
        // The parameter runs from 0 to 1 with both ends included: 5 objects sit at 0, 0.25, 0.5,
        // 0.75 and 1. The division by countInLine - 1 is why a row needs at least 2.
        Vec3 sample = spline->EvaluatePosition(static_cast<float>(i) / static_cast<float>(countInLine - 1));
        Vec3 target{sample.x, hightOffset, sample.z};
        // Drawn even when an object is only moved, so that the next pick still differs from it.
        previous = i == 0 ? Tools::RandomFromLis(prefabs) : Tools::RandomFromLis(prefabs, previous);
        size_t slot = static_cast<size_t>(i);
        if (slot < lastInstanceObj.size() && lastInstanceObj[slot]) {
            lastInstanceObj[slot]->SetPosition(target);
            continue;
        }
        if (!previous)
            return Report(*this, "no template to place");
        SceneNode& made = GetScene().Spawn(previous, target, Quat::Identity(), parent.Get());
        // An object deleted since it was placed is made again in its place in the row.
        if (slot < lastInstanceObj.size())
            lastInstanceObj[slot] = &made;
        else
            lastInstanceObj.emplace_back(&made);
    }
}

void NiceInstantiateFood::SetSelectedObj(std::vector<Ref<SceneNode>> selections) {
    lastInstanceObj = std::move(selections);
    SetObj();
}

void NiceInstantiateFood::Done() {
    lastInstanceObj.clear();
}

void NiceInstantiateFood::SetPatern() {
    if (!spline)
        return Report(*this, "no spline to reshape");
    if (paternIndex < 0 || static_cast<size_t>(paternIndex) >= points.size())
        return Report(*this, "no pattern " + std::to_string(paternIndex) + " among " +
                                 std::to_string(points.size()));
    std::vector<Vec3> current = spline->WorldPoints();
    // Offsets count from the spline's present first point: with that at (2, 0, 3), an offset of
    // (1, 0, 0) gives (3, 0, 3).
    Vec3 origin = current.empty() ? spline->Node().Position() : current.front();
    std::vector<Vec3> shaped;
    for (Vec3 offset : points[static_cast<size_t>(paternIndex)].points)
        shaped.push_back(origin + offset);
    spline->SetWorldPoints(shaped);
}

} // namespace dh
