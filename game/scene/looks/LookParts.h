#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dh {

class MeshRenderer;
class SceneNode;
struct Template;

using SharedMesh = std::shared_ptr<const Mesh>;

// One mesh per key for the life of the program: templates are built on every spawn,
// and their copies share what the first one made.
SharedMesh CachedMesh(const std::string& key, const std::function<Mesh()>& make);

// A child of `parent` named `name` that draws `mesh` at a local placement.
MeshRenderer& AddPart(SceneNode& parent, std::string name, SharedMesh mesh, Vec3 localPosition = {},
                      Vec3 localEuler = {}, bool castsShadow = false);

// Runs `look` on every copy of the template, after its own builder: the template
// builders stay about what the object is, the looks about how it appears.
void AddLook(Template& tpl, std::function<void(SceneNode&)> look);

// A small generator for decorations, seeded from a name, so that looks never draw from
// the game's own generator (a seeded run must play the same with or without them) and
// the same island always gets the same bushes.
class LookDice {
public:
    explicit LookDice(std::string_view seed);
    float Range(float low, float high); // uniform in [low, high)
    int Below(int count);               // 0 to count - 1; 0 when count <= 0

private:
    uint64_t state;
};

} // namespace dh
