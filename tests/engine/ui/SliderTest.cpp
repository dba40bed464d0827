/*
 * Takes one slider through a run of value and range changes and checks, stage by stage, what its
 * listener heard, the normalized value and how far the fill reaches. The stages build on each
 * other: each starts from the value and range left by the one before, so moving one changes what
 * the later ones should see.
 */
#include "engine/ui/Slider.h"
#include "engine/log/Log.h"
#include "engine/ui/UiTestScene.h"

#include <limits>

namespace dh {
namespace {

class SliderWidget : public test::UiScene {};

TEST_F(SliderWidget, ValuesAreClampedReportedOnChangeAndShownByTheFill) {
    SceneNode& bar = canvas.CreateChild("bar");
    test::Place(bar, {0, 0}, {0, 0}, {0, 0}, {400, 20});
    SceneNode& fillNode = bar.CreateChild("fill");
    auto& fill = fillNode.AddComponent<RectTransform>();
    fill.SetAnchorMin({0, 0});
    // With no size of its own the fill gets its width from its anchors alone, so 0.25 of the
    // 400-wide bar measures 100.
    fill.SetSizeDelta({0, 0});
    auto& slider = bar.AddComponent<Slider>();
    slider.SetFillRect(&fill);
    slider.SetMaxValue(10);
    std::vector<float> heard;
    slider.OnValueChanged().Add([&](float v) { heard.push_back(v); });

    slider.SetValue(5);
    slider.SetValue(5);  // no change, no report
    slider.SetValue(25); // clamped to the maximum
    slider.SetValue(-3); // and to the minimum
    // (2.5 - 0) / (10 - 0) gives 0.25, while 2.5 stays out of heard.
    slider.SetValueWithoutNotify(2.5f);
    EXPECT_EQ(heard, (std::vector<float>{5, 10, 0}));
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fill.ScreenRect().Width(), 100.0f);

    slider.SetMaxValue(2); // the value follows the shrunk range
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    EXPECT_EQ(heard.back(), 2.0f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 1.0f);

    slider.SetMinValue(2); // an empty range shows an empty bar
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.0f);

    LogCapture log;
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    slider.SetMaxValue(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 2.0f);
    // One line for each refused call.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("[ui] slider on \"bar\""));
}

} // namespace
} // namespace dh
