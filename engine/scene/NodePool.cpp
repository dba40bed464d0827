/*
 * Recycles node copies by moving weak references between lists while the scene goes on owning the
 * nodes. Take hands out an idle copy or spawns one and records it as lent; PutBack moves that
 * record to the dues. The end of the frame deactivates what is due and files it as idle under its
 * template's name.
 */
#include "engine/scene/NodePool.h"

#include "engine/scene/Scene.h"

#include <algorithm>

namespace dh {

SceneNode& NodePool::Take(const Template& tpl, Vec3 position, Quat rotation) {
    auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.name == tpl.name; });
    if (kind == kinds.end()) {
        kinds.push_back({tpl.name, {}});
        kind = kinds.end() - 1;
    }
    // Lent and due entries keep this index rather than an iterator, because a hook run by
    // SetActive below may call Take and make `kinds` reallocate.
    const size_t index = static_cast<size_t>(kind - kinds.begin());
    // Copies destroyed by someone else meanwhile are simply gone.
    while (!kind->idle.empty()) {
        Ref<SceneNode> ref = std::move(kind->idle.back());
        kind->idle.pop_back();
        SceneNode* node = ref.Get();
        if (!node || node->IsDestroying())
            continue;
        // A copy may have been put back while it rode on another node.
        if (node->Parent())
            node->SetParent(nullptr, false);
        node->SetPosition(position);
        node->SetRotation(rotation);
        node->SetActive(true);
        lent.push_back({std::move(ref), index});
        return *node;
    }
    SceneNode& fresh = scene.Spawn(tpl, position, rotation);
    lent.push_back({Ref<SceneNode>(fresh), index});
    return fresh;
}

void NodePool::PutBack(SceneNode& node, float delaySeconds) {
    const double due = scene.Clock().time + std::max(0.0f, delaySeconds);
    auto it = std::find_if(lent.begin(), lent.end(), [&](const Lent& l) { return l.node.Get() == &node; });
    if (it == lent.end()) {
        auto waiting =
            std::find_if(dues.begin(), dues.end(), [&](const Due& d) { return d.node.Get() == &node; });
        if (waiting != dues.end())
            waiting->due = std::min(waiting->due, due);
        else
            scene.Destroy(node, delaySeconds);
        return;
    }
    // The last lent entry then fills the gap, as their order does not matter.
    dues.push_back({std::move(it->node), it->kind, due});
    *it = std::move(lent.back());
    lent.pop_back();
}

void NodePool::OnEndOfFrame() {
    std::erase_if(lent, [](const Lent& l) { return !l.node; });
    // Taken out of the list first: OnDisable hooks may take and put back in turn.
    const double now = scene.Clock().time;
    comingBack.clear();
    // Closes the gaps in one pass: with due times 5, 9, 6 and now 6, the first and third leave and
    // 9 slides to index 0.
    size_t kept = 0;
    for (size_t i = 0; i < dues.size(); ++i) {
        if (dues[i].due <= now)
            comingBack.push_back(std::move(dues[i]));
        else if (kept++ != i)
            dues[kept - 1] = std::move(dues[i]);
    }
    dues.erase(dues.begin() + static_cast<std::ptrdiff_t>(kept), dues.end());
    for (Due& d : comingBack) {
        SceneNode* node = d.node.Get();
        if (!node || node->IsDestroying())
            continue;
        // Switched off before it is listed as idle, so a Take from an OnDisable hook cannot
        // receive this same copy halfway through. A PutBack from such a hook joins `dues` after
        // the sweep and waits for the next end of frame.
        node->SetActive(false);
        kinds[d.kind].idle.push_back(std::move(d.node));
    }
    comingBack.clear();
}

void NodePool::OnUnload() {
    kinds.clear();
    lent.clear();
    dues.clear();
    comingBack.clear();
}

int NodePool::IdleCount() const {
    size_t count = 0;
    for (const Kind& k : kinds)
        count += k.idle.size();
    return static_cast<int>(count);
}

} // namespace dh
