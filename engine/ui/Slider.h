#pragma once

#include "engine/event/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dh {

class RectTransform;

// A bar showing a value between a minimum and a maximum (0 and 1 by default). The
// fill rectangle, when set, spans from its anchorMin to the fraction of its parent
// the value reaches (its anchorMax.x follows the value, left to right). The pointer
// does not drag it: the game's bars only display.
class Slider : public Component {
public:
    float MinValue() const { return minValue; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float v);
    float Value() const { return value; }
    // Clamped to the range; a change calls OnValueChanged. Not finite: ignored, logged.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float NormalizedValue() const;

    RectTransform* FillRect() const { return fill.Get(); }
    void SetFillRect(RectTransform* rect);

    // Called with the new value, in the order added.
    CallbackList<float>& OnValueChanged() { return onValueChanged; }

private:
    bool Store(float v);
    void UpdateFill();

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    Ref<RectTransform> fill;
    CallbackList<float> onValueChanged;
};

} // namespace dh
