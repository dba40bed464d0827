/*
 * Keeps a slider's value within its limits and shows it through the fill's right anchor. Values
 * pass through Store, which clamps, updates the fill and reports whether anything changed;
 * SetValue calls the listeners only on a change.
 */
#include "engine/ui/Slider.h"

#include "engine/log/Log.h"
#include "engine/math/Scalar.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace dh {

namespace {

bool Finite(float v, const Slider& s) {
    if (std::isfinite(v))
        return true;
    LogTagged("ui", "slider on \"" + s.Node().Name() + "\" given a number that is not finite; ignored");
    return false;
}

} // namespace

void Slider::SetMinValue(float v) {
    if (!Finite(v, *this))
        return;
    minValue = v;
    SetValue(value);
    UpdateFill();
}

void Slider::SetMaxValue(float v) {
    if (!Finite(v, *this))
        return;
    maxValue = v;
    SetValue(value);
    // Needed even when the value stays the same, as the fraction still moves: value 0.5 goes from
    // 0.5 to 0.25 when the maximum rises from 1 to 2.
    UpdateFill();
}

void Slider::SetValue(float v) {
    if (Store(v))
        onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    Store(v);
}

bool Slider::Store(float v) {
    if (!Finite(v, *this))
        return false;
    // The limits may be in reverse order, for instance while they are set one after the other, so
    // they are sorted for the clamp.
    float clamped = Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (clamped == value)
        return false;
    value = clamped;
    UpdateFill();
    return true;
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue)
        return 0.0f;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetFillRect(RectTransform* rect) {
    fill = rect;
    UpdateFill();
}

void Slider::UpdateFill() {
    if (RectTransform* r = fill.Get())
        r->SetAnchorMax({NormalizedValue(), r->AnchorMax().y});
}

} // namespace dh
