#pragma once

#include "engine/input/InputSystem.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace dh::test {

inline SceneNode& MakeCanvas(Scene& scene, std::string name,
                             CanvasScaling scaling = CanvasScaling::ScaleWithScreen) {
    SceneNode& node = scene.CreateNode(std::move(name));
    node.AddComponent<Canvas>().SetScaling(scaling);
    return node;
}

inline RectTransform& Place(SceneNode& node, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rt = node.GetComponent<RectTransform>();
    if (!rt)
        rt = &node.AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return *rt;
}

// A child with an image, centred on `center` of its parent (canvas units from the
// parent's lower-left corner).
inline SceneNode& AddImage(SceneNode& parent, std::string name, Vec2 center, Vec2 size) {
    SceneNode& node = parent.CreateChild(std::move(name));
    Place(node, {0, 0}, {0.5f, 0.5f}, center, size);
    node.AddComponent<Image>();
    return node;
}

inline SceneNode& AddButton(SceneNode& parent, std::string name, Vec2 center, Vec2 size) {
    SceneNode& node = AddImage(parent, std::move(name), center, size);
    node.AddComponent<Button>();
    return node;
}

// A scene at the reference screen size with one canvas, stepped at a fixed rate.
class UiScene : public ::testing::Test {
protected:
    Scene scene;
    FixedStepRunner runner{scene};
    UiSystem& ui = scene.System<UiSystem>();
    Pointer& pointer = scene.System<InputSystem>().GetPointer();
    SceneNode& canvas = MakeCanvas(scene, "Canvas");
};

} // namespace dh::test
