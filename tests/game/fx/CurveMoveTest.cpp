/*
 * Flies scene nodes along curves one fixed step at a time and checks their position, rotation and
 * callbacks. Most tests register a CurveMove with the MyTween component, run frames and read the
 * node back, while a journal keeps the order of play and complete events. The driver completes a
 * flight only on a frame strictly past its duration, so one lasting a whole positive number of
 * steps arrives one frame before it leaves the list. The last two tests do without the driver and
 * ask CurveMove for its points directly.
 */
#include "game/fx/CurveMove.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "game/fx/MyTween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

// The tolerance absorbs float rounding in interpolated points. Tests that expect a node not to
// have moved compare with exact equality instead.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A scene with the driver and a fixed step of 1/8 s, which keeps game times exact.
class CurveFlight : public ::testing::Test {
protected:
    static constexpr float STEP = 0.125f;

    CurveFlight() {
        tween = &scene.CreateNode("tween").AddComponent<MyTween>();
        mover = &scene.CreateNode("piece");
        mover->SetPosition(START);
        destination = &scene.CreateNode("slot");
        destination->SetPosition(END);
    }

    // No start position is given, so the flight takes it from the node on its first active frame.
    // The default height curve rises from 0 to 1 in a straight line.
    std::shared_ptr<CurveMove> Flight(float duration, Curve height = Curve::Linear(0, 0, 1, 1)) {
        return std::make_shared<CurveMove>(std::move(height), Curve::Linear(0, 0, 1, 1), mover, std::nullopt,
                                           destination, duration);
    }
    // The label is captured by copy because the callbacks run frames later, when the argument may
    // be gone.
    void Note(CurveMove& flight, const std::string& label) {
        flight.onPlay.Add([this, label] { journal.push_back(label + ":play"); });
        flight.onComplite.Add([this, label] { journal.push_back(label + ":complete"); });
    }
    void Frames(int n) { runner.RunFrames(n); }

    // Each axis covers a different distance, so swapped axes show up. An eighth of the way is (1,
    // 0.5, -2).
    static constexpr Vec3 START{0, 0, 0};
    static constexpr Vec3 END{8, 4, -16};
    Scene scene;
    // Built from the scene, so it has to be declared after it.
    FixedStepRunner runner{scene, STEP};
    // These three point at objects in the scene and own nothing. Once a destroyed node has been
    // freed at the end of a frame, its pointer must not be followed.
    MyTween* tween;
    SceneNode* mover;
    SceneNode* destination;
    std::vector<std::string> journal;
};

TEST_F(CurveFlight, BothHeightModesFlyStraightWhenTheirCurvesSaySo) {
    struct Case {
        const char* what;
        bool useDif;
        Curve height;
    };
    // With useDif the height curve gives the share of the climb covered, so a straight flight
    // needs a line from 0 to 1. Without it the curve is added on top of a straight climb, so a
    // straight flight needs a constant 0.
    for (const Case& c : {Case{"share of the height", true, Curve::Linear(0, 0, 1, 1)},
                          Case{"arc on a straight climb", false, Curve::Constant(0, 1, 0)}}) {
        SCOPED_TRACE(c.what);
        // The first case leaves the node at END, so the second has to put it back.
        mover->SetPosition(START);
        auto flight = Flight(1.0f, c.height);
        flight->useDif = c.useDif;
        tween->AddCurveMove(flight);
        for (int frame = 1; frame <= 8; ++frame) {
            Frames(1);
            ExpectNear(mover->Position(), Vec3::LerpUnclamped(START, END, frame / 8.0f));
        }
        // Frame 8 brings the elapsed time to exactly 1 s, which is not yet past the duration. The
        // ninth frame completes the flight.
        Frames(1);
        EXPECT_TRUE(tween->CurveMoves().empty());
    }
}

TEST_F(CurveFlight, AnArcRisesAboveTheStraightLineAndLandsOnTheTarget) {
    auto flight = Flight(1.0f, Curve::Arc());
    flight->useDif = false;
    tween->AddCurveMove(flight);
    Frames(4);
    // After 4 of 8 frames the straight climb gives 0 + 4 * 0.5 = 2, and the arc adds its height of
    // 1, so y is 3.
    EXPECT_FLOAT_EQ(mover->Position().y, START.y + (END.y - START.y) * 0.5f + 1.0f);
    Frames(4);
    ExpectNear(mover->Position(), END);
}

TEST_F(CurveFlight, TheDriversSharedCurvesLandAFlightOnItsDestination) {
    // The shape of the shared curves is left open. The test asks only for a point strictly between
    // the ends after one of two frames, and for an exact landing after the second.
    tween->AddCurveMove(std::make_shared<CurveMove>(tween->curveY, tween->curveLinear, mover, std::nullopt,
                                                    destination, 0.25f));
    Frames(1);
    Vec3 halfway = mover->Position();
    EXPECT_GT(halfway.x, START.x);
    EXPECT_LT(halfway.x, END.x);
    Frames(1);
    ExpectNear(mover->Position(), END);
}

TEST_F(CurveFlight, WaitsOutItsDelayThenStartsWhereTheNodeStandsThen) {
    auto flight = Flight(1.0f);
    // The delay is two steps long, so the first frame still falls inside it.
    flight->SetDelay(0.25f);
    Note(*flight, "f");
    tween->AddCurveMove(flight);
    Frames(1);
    EXPECT_EQ(mover->Position(), START);
    EXPECT_TRUE(journal.empty());
    // Moved while waiting: the path starts from here, not from where it stood at construction.
    Vec3 later{4, 0, 0};
    mover->SetPosition(later);
    Frames(1); // elapsed 0: the start is taken, progress 0
    EXPECT_EQ(mover->Position(), later);
    EXPECT_TRUE(journal.empty());
    Frames(1);
    // One step after the delay, an eighth of the way from (4, 0, 0) to (8, 4, -16) is (4.5, 0.5,
    // -2).
    ExpectNear(mover->Position(), Vec3::LerpUnclamped(later, END, 0.125f));
    EXPECT_EQ(journal, std::vector<std::string>{"f:play"});
}

TEST_F(CurveFlight, CompletesOnTheFirstFrameStrictlyPastItsDuration) {
    auto flight = Flight(0.25f);
    Note(*flight, "f");
    tween->AddCurveMove(flight);
    Frames(2); // elapsed equals the duration: at the end, not completed
    ExpectNear(mover->Position(), END);
    EXPECT_EQ(journal, std::vector<std::string>{"f:play"});
    EXPECT_EQ(tween->CurveMoves().size(), 1u);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"f:play", "f:complete"}));
    EXPECT_TRUE(tween->CurveMoves().empty());
    // Frames after the removal must not fire either callback again.
    Frames(3);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(CurveFlight, AFirstActiveFramePastTheEndCompletesBeforeItStarts) {
    // Shorter than one step of 0.125 s, so the first frame is already past the end. Complete is
    // then reported before play, and a callback can't count on play having come first.
    auto flight = Flight(0.05f);
    Note(*flight, "f");
    tween->AddCurveMove(flight);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"f:complete", "f:play"}));
    ExpectNear(mover->Position(), END);
    EXPECT_TRUE(tween->CurveMoves().empty());
}

TEST_F(CurveFlight, AFlightWithoutDurationLandsAtOnce) {
    // At elapsed time 0, dividing by this duration would be 0/0 and give NaN, so the flight has to
    // land without that division.
    auto flight = Flight(0.0f);
    flight->SetDelay(STEP);
    Note(*flight, "f");
    tween->AddCurveMove(flight);
    Frames(1); // the first active frame, with elapsed time 0
    ExpectNear(mover->Position(), END);
    EXPECT_EQ(journal, (std::vector<std::string>{"f:complete", "f:play"}));
}

TEST_F(CurveFlight, FollowsAMovingDestination) {
    tween->AddCurveMove(Flight(1.0f));
    for (int frame = 1; frame <= 8; ++frame) {
        // The end point is read anew each frame while the start stays fixed. By frame 8 the
        // destination has moved to (24, 4, -24), and the piece must land there.
        Vec3 now = END + Vec3(frame * 2.0f, 0, frame * -1.0f);
        destination->SetPosition(now);
        Frames(1);
        ExpectNear(mover->Position(), Vec3::LerpUnclamped(START, now, frame / 8.0f));
    }
}

TEST_F(CurveFlight, TurnsTowardTheDestinationsRotationAndEndsOnIt) {
    destination->SetEulerAngles({0, 90, 0});
    tween->AddCurveMove(Flight(1.0f));
    float previous = Quat::Angle(mover->Rotation(), destination->Rotation());
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1);
        float left = Quat::Angle(mover->Rotation(), destination->Rotation());
        // The curve of the turn is left open: the remaining angle has to shrink on each frame and
        // end near zero.
        EXPECT_LT(left, previous);
        previous = left;
    }
    EXPECT_LT(previous, 0.05f);
}

TEST_F(CurveFlight, ADestinationGoneMidFlightTakesThePieceWithIt) {
    auto flight = Flight(1.0f);
    Note(*flight, "f");
    tween->AddCurveMove(flight);
    // The Ref turns false when the node is destroyed, whereas the plain pointer would dangle.
    Ref<SceneNode> piece(mover);
    Frames(2);
    Destroy(*destination);
    Frames(1); // the destination is freed at the end of this frame
    EXPECT_TRUE(piece);
    EXPECT_EQ(tween->CurveMoves().size(), 1u);
    Frames(1); // the driver sees it gone: the piece goes to the origin and is destroyed
    EXPECT_FALSE(piece);
    EXPECT_TRUE(tween->CurveMoves().empty());
    // The flight is dropped without a complete event, so code waiting for one never hears from it.
    EXPECT_EQ(journal, std::vector<std::string>{"f:play"});
}

TEST_F(CurveFlight, ADestinationGoneInTheFrameOfCompletionStillCompletes) {
    auto flight = Flight(0.25f);
    Note(*flight, "f");
    tween->AddCurveMove(flight);
    Frames(2);
    // Destruction waits for the end of the frame. The destination is still there when the third
    // frame brings the elapsed time to 0.375 s, past the 0.25 s duration.
    Destroy(*destination);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"f:play", "f:complete"}));
}

TEST_F(CurveFlight, AFlightWhoseNodeIsGoneDoesNothingAndStaysRegistered) {
    auto flight = Flight(0.25f);
    Note(*flight, "f");
    Destroy(*mover);
    // Frees the node before the flight is registered, so the driver never sees it alive.
    Frames(1);
    tween->AddCurveMove(flight);
    // Six frames are 0.75 s, three times the duration, and the flight still neither completes nor
    // leaves the list.
    Frames(6);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tween->CurveMoves().size(), 1u);
}

TEST_F(CurveFlight, UserCallbacksAddedBeforeRegisteringRunWhileTheFlightIsStillRegistered) {
    auto flight = Flight(0.125f);
    size_t registeredDuringCallback = 0;
    // Sees a list of size 1, so the driver removes the flight only after callbacks added before
    // AddCurveMove have run.
    flight->onComplite.Add([&] { registeredDuringCallback = tween->CurveMoves().size(); });
    tween->AddCurveMove(flight);
    Frames(2);
    EXPECT_EQ(registeredDuringCallback, 1u);
    EXPECT_TRUE(tween->CurveMoves().empty());
}

TEST_F(CurveFlight, TheFlightAfterOneThatCompletesMovesOneFrameLater) {
    SceneNode& other = scene.CreateNode("other");
    auto quick = Flight(0.125f);
    auto next = std::make_shared<CurveMove>(Curve::Linear(0, 0, 1, 1), Curve::Linear(0, 0, 1, 1), &other,
                                            std::nullopt, destination, 1.0f);
    tween->AddCurveMove(quick);
    tween->AddCurveMove(next);
    Frames(1);
    Vec3 afterFirst = other.Position();
    ExpectNear(afterFirst, Vec3::LerpUnclamped(START, END, 0.125f));
    Frames(1); // quick completes and leaves; next slides into its place and waits
    EXPECT_EQ(other.Position(), afterFirst);
    Frames(1);
    // The skipped frame costs movement but no time. Progress comes from the elapsed time, so frame
    // 3 shows 0.375 and catches up.
    ExpectNear(other.Position(), Vec3::LerpUnclamped(START, END, 0.375f));
}

TEST_F(CurveFlight, FlightsOfTheSameNodeAreEqualAndEitherCompletionRemovesTheFirst) {
    auto longer = Flight(1.0f);
    auto shorter = Flight(0.125f);
    SceneNode& other = scene.CreateNode("other");
    CurveMove unrelated(&other, std::nullopt, Vec3{}, 1.0f);
    // Equality looks at the moved node and not at the duration, and the hash is that node's
    // instance id. Removing by equality can therefore take out a different flight of the same
    // node.
    EXPECT_TRUE(longer->Equals(*shorter));
    EXPECT_FALSE(longer->Equals(unrelated));
    EXPECT_EQ(longer->GetHashCode(), mover->InstanceId());
    EXPECT_EQ(longer->ToString(), std::to_string(mover->InstanceId()));

    tween->AddCurveMove(longer);
    tween->AddCurveMove(shorter);
    Frames(2); // the shorter one completes and removes the earlier-registered longer one
    ASSERT_EQ(tween->CurveMoves().size(), 1u);
    EXPECT_EQ(tween->CurveMoves()[0], shorter);
    Frames(1); // it fires again past its end and now removes itself
    EXPECT_TRUE(tween->CurveMoves().empty());
}

// A finished flight nobody holds comes back from the driver as a fresh one would be: its
// old callbacks, delay, mode and progress gone; one still held elsewhere is left alone.
TEST_F(CurveFlight, TheDriverStartsAFinishedFlightOverOnceNobodyElseHoldsIt) {
    std::shared_ptr<CurveMove> held = tween->MakeCurveMove(
        Curve::Linear(0, 0, 1, 1), Curve::Linear(0, 0, 1, 1), mover, std::nullopt, destination, 0.25f);
    Note(*held, "old");
    held->SetDelay(0.125f);
    held->useDif = false;
    // Kept only to compare addresses, which tells whether the driver handed out the same object
    // again.
    const CurveMove* first = held.get();
    tween->AddCurveMove(held);
    // Delay and duration add up to 0.375 s, or three frames. The fourth goes past the end and
    // completes the flight.
    Frames(4);
    ASSERT_TRUE(tween->CurveMoves().empty());
    Frames(1);
    EXPECT_NE(tween
                  ->MakeCurveMove(Curve::Linear(0, 0, 1, 1), Curve::Linear(0, 0, 1, 1), mover, std::nullopt,
                                  destination, 1.0f)
                  .get(),
              first)
        << "still held here";
    // Gives up the last reference outside the driver, which lets it hand out this object again.
    held.reset();

    journal.clear();
    mover->SetPosition(START);
    SceneNode& farther = scene.CreateNode("farther");
    // A new destination and a duration twice as long make any value left from the first flight
    // show in the positions below.
    farther.SetPosition(END * 2.0f);
    std::shared_ptr<CurveMove> again = tween->MakeCurveMove(
        Curve::Linear(0, 0, 1, 1), Curve::Linear(0, 0, 1, 1), mover, std::nullopt, &farther, 0.5f);
    EXPECT_EQ(again.get(), first);
    // The first flight set this to false, so true here means the mode was reset.
    EXPECT_TRUE(again->useDif);
    Note(*again, "new");
    tween->AddCurveMove(again);
    Frames(1); // no delay left over: a quarter of the way at once
    ExpectNear(mover->Position(), Vec3::LerpUnclamped(START, END * 2.0f, 0.25f));
    Frames(1);
    ExpectNear(mover->Position(), Vec3::LerpUnclamped(START, END * 2.0f, 0.5f));
    Frames(4);
    // No "old" entries appear, so the first flight's callbacks are gone as well.
    EXPECT_EQ(journal, (std::vector<std::string>{"new:play", "new:complete"}));
    EXPECT_TRUE(tween->CurveMoves().empty());
}

TEST(CurveMove, SmoothPointIsTheQuadraticBezier) {
    Vec3 a{0, 0, 0}, b{2, 4, 0}, c{4, 0, 8};
    // The weights are (1-t)^2, 2t(1-t) and t^2. At t = 0.5 they are 0.25, 0.5 and 0.25, which
    // gives the point (2, 2, 2).
    ExpectNear(CurveMove::GetSmoothPoint(a, b, c, 0.5f), a * 0.25f + b * 0.5f + c * 0.25f);
    ExpectNear(CurveMove::GetSmoothPoint(a, b, c, 0.25f), a * 0.5625f + b * 0.375f + c * 0.0625f);
    // Values of t outside 0 to 1 are held at the nearer end point and do not extrapolate.
    EXPECT_EQ(CurveMove::GetSmoothPoint(a, b, c, -1.0f), a);
    EXPECT_EQ(CurveMove::GetSmoothPoint(a, b, c, 3.0f), c);
}

TEST(CurveMove, BezierModeEndsAtItsPositionOrItsTargetAndNotifiesOnce) {
    Scene scene;
    FixedStepRunner runner(scene, 0.25f);
    SceneNode& piece = scene.CreateNode("piece");
    SceneNode& goal = scene.CreateNode("goal");
    goal.SetPosition({0, 0, 10});
    CurveMove flight(&piece, Vec3{0, 0, 0}, Vec3{4, 0, 0}, 0.5f);
    flight.SetB({2, 2, 0}).SetTime(0.5f);
    int plays = 0, completes = 0;
    flight.onPlay.Add([&] { ++plays; });
    flight.onComplite.Add([&] { ++completes; });

    // Before any time has passed the flight returns its start and does not report play.
    EXPECT_EQ(flight.GetNewPoint(), Vec3(0, 0, 0));
    EXPECT_EQ(plays, 0);
    runner.RunFrames(1);
    // Half of the 0.5 s has passed, so the point is (2, 2, 0) * 0.5 + (4, 0, 0) * 0.25 = (2, 1,
    // 0).
    ExpectNear(flight.GetNewPoint(), CurveMove::GetSmoothPoint({0, 0, 0}, {2, 2, 0}, {4, 0, 0}, 0.5f));
    EXPECT_EQ(plays, 1);
    runner.RunFrames(1);
    // Here complete is reported as soon as the elapsed time equals the duration, unlike a flight
    // run by the driver, which needs one more frame.
    EXPECT_EQ(flight.GetNewPoint(), Vec3(4, 0, 0));
    EXPECT_EQ(completes, 1);
    runner.RunFrames(1);
    flight.SetTarget(&goal);
    // The target set after the end replaces the fixed end position, and neither callback fires a
    // second time.
    EXPECT_EQ(flight.GetNewPoint(), Vec3(0, 0, 10));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(plays, 1);
}

} // namespace
} // namespace dh
