/*
 * Checks how AnimatorController::Create turns an authored definition into a usable controller. A
 * valid two-state definition is spoiled in one way per case, and the test then looks for a log
 * line naming the problem and for the repaired or missing part in the result. Bad numbers are
 * replaced by usable ones, while transitions that cannot be resolved are left out. A second test
 * shows that a good definition logs nothing and has its events converted to seconds and sorted.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace dh {
namespace {

// The spoiling cases rely on this order: state 0 is the 1 s idle clip, state 1 is the 0.5 s run
// clip, and transition 0 is the one between them.
AnimatorControllerDef TwoStates() {
    AnimatorControllerDef def;
    def.states = {{"idle", {"idle", 1.0f, true, {}, PoseKind::Idle}, 1.0f, ""},
                  {"run", {"run", 0.5f, true, {}, PoseKind::Walk}, 1.0f, ""}};
    def.transitions = {{{"idle"}, "run", "Run", {}}};
    def.triggers = {"Run"};
    def.floats = {{"Speed", 0.0f}};
    return def;
}

TEST(AnimatorController, BadAuthoringIsLoggedAndLeftOutOrPutRight) {
    struct Case {
        const char* what;
        std::function<void(AnimatorControllerDef&)> spoil;
        const char* logged;
        std::function<void(const AnimatorController&)> check;
    };
    const Case cases[] = {
        {"zero clip length", [](auto& d) { d.states[1].clip.length = 0.0f; }, "clip length",
         [](const auto& c) { EXPECT_FLOAT_EQ(c.States()[1].clip.length, 1.0f); }},
        {"negative speed", [](auto& d) { d.states[0].speed = -2.0f; }, "speed",
         [](const auto& c) { EXPECT_FLOAT_EQ(c.States()[0].speed, 1.0f); }},
        {"event past the end",
         [](auto& d) {
             // The time is in seconds, so 0.8 lies past the 0.5 s clip and is pulled back to its
             // end instead of being dropped.
             d.states[1].clip.events = {{"E", 0.8f, false}};
         },
         "outside its clip", [](const auto& c) { EXPECT_FLOAT_EQ(c.Events(1).front().seconds, 0.5f); }},
        {"event without a time",
         [](auto& d) {
             d.states[1].clip.events = {{"E", std::nanf(""), true}};
         },
         "has no time", [](const auto& c) { EXPECT_TRUE(c.Events(1).empty()); }},
        {"unknown target", [](auto& d) { d.transitions[0].to = "fly"; }, "no such state",
         [](const auto& c) { EXPECT_TRUE(c.Transitions().empty()); }},
        {"unknown source",
         [](auto& d) {
             // One unknown source drops the whole transition, even though "idle" is a valid
             // source.
             d.transitions[0].from = {"idle", "swim"};
         },
         "no state \"swim\"", [](const auto& c) { EXPECT_TRUE(c.Transitions().empty()); }},
        {"undeclared trigger", [](auto& d) { d.transitions[0].trigger = "Jump"; }, "no trigger \"Jump\"",
         [](const auto& c) { EXPECT_TRUE(c.Resolved().empty()); }},
        {"undeclared float",
         [](auto& d) {
             // The transition still has its valid "Run" trigger. It is dropped all the same,
             // because ignoring the condition would let it fire too freely.
             d.transitions[0].conditions = {{"Height", FloatCondition::Compare::Greater, 1.0f}};
         },
         "bad condition on \"Height\"", [](const auto& c) { EXPECT_TRUE(c.Resolved().empty()); }},
        {"neither trigger nor condition", [](auto& d) { d.transitions[0].trigger.clear(); },
         "needs a trigger or a condition", [](const auto& c) { EXPECT_TRUE(c.Resolved().empty()); }},
        {"duplicate state",
         [](auto& d) {
             // The first state of a name wins, so the clip called "other" must not show up.
             d.states.push_back({"run", {"other", 2.0f, false, {}, PoseKind::None}, 1.0f, ""});
         },
         "duplicate state \"run\"",
         [](const auto& c) {
             ASSERT_EQ(c.States().size(), 2u);
             EXPECT_EQ(c.States()[1].clip.name, "run");
         }},
        {"unknown speed parameter", [](auto& d) { d.states[1].speedParameter = "Pace"; },
         "no float parameter \"Pace\"", [](const auto& c) { EXPECT_EQ(c.SpeedParameter(1), -1); }},
        {"no states", [](auto& d) { d = {}; }, "without states",
         [](const auto& c) { EXPECT_TRUE(c.States().empty()); }},
    };
    for (const Case& c : cases) {
        AnimatorControllerDef def = TwoStates();
        c.spoil(def);
        // The capture has to exist before Create runs, since that is where the problems are
        // logged.
        LogCapture log;
        auto controller = AnimatorController::Create(std::move(def));
        EXPECT_TRUE(log.Contains(std::string("[anim] ")));
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        // Create returns a controller even for a definition without states, so the pointer can be
        // dereferenced in each case.
        c.check(*controller);
    }
}

TEST(AnimatorController, AGoodControllerIsTakenQuietlyWithEventsInTimeOrder) {
    AnimatorControllerDef def = TwoStates();
    // Sorting must compare seconds, not the authored numbers: "abs" and "early" both say 0.1, but
    // a fraction of 0.1 in a 0.5 s clip is 0.05 s.
    def.states[1].clip.events = {{"late", 0.9f, true}, {"abs", 0.1f, false}, {"early", 0.1f, true}};
    LogCapture log;
    auto c = AnimatorController::Create(std::move(def));
    EXPECT_TRUE(log.Lines().empty());
    const auto& events = c->Events(1);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "early"); // 0.05 s
    EXPECT_EQ(events[1].name, "abs");   // 0.1 s
    EXPECT_EQ(events[2].name, "late");  // 0.45 s
    EXPECT_FLOAT_EQ(events[2].seconds, 0.45f);
}

} // namespace
} // namespace dh
