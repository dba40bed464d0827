/*
 * Plays the game without a person for a requested number of levels and reports how it went.
 * RunAutoplay sets up logging and the scene, then PlayAutoplay hands the scene to a Session, which
 * steps through the play stages until the levels are done, a failure is recorded or a stop is
 * requested. Merge phases are left to AutoPlayer, while the session times the runs, presses the
 * window buttons and keeps the books. The record of the level in progress lives in `current`: it
 * is opened before a stage is handled, filled in by the runs, and moved to the report only once
 * the completion button has loaded the next scene.
 */
#include "app/AutoplayRun.h"

#include "app/AutoPlayer.h"
#include "app/BalanceReport.h"
#include "app/HeadlessRun.h"
#include "app/PlayStage.h"
#include "app/PlayerHand.h"
#include "engine/log/Log.h"
#include "engine/platform/StopSignals.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"
#include "game/island/LevelRandom.h"
#include "game/island/Resurce.h"
#include "game/units/Unit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

namespace dh {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float MAX_LOADING_SECONDS = 30.0f; // a reload and the boat's slide in take a few seconds
constexpr float MAX_RUN_SECONDS = 900.0f;    // the longest walk of the slowest crew is well under it
constexpr float MAX_WINDOW_SECONDS = 10.0f;  // the level-complete and restart windows' buttons

// The clock is a steady one, so a change of the system time during a long play cannot distort the
// wall times.
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int Balance() {
    const MoneyManager* money = MoneyManager::Instance();
    return money ? money->totalMoney : 0;
}

int Remaining() {
    // Dead resources are skipped and negative counts are taken as zero, so one odd entry cannot
    // hide what is still left elsewhere. Without an island the sum is 0.
    int left = 0;
    if (const Level* island = Level::Instance())
        for (const Ref<Resurce>& resurce : island->Resurses())
            if (resurce && !resurce->isDead)
                left += std::max(resurce->countResuceCurrent, 0);
    return left;
}

// What the player could still spend money on: the next boat, one more cell, a unit.
int DearestPurchase() {
    const MergeManager* board = MergeManager::Instance();
    if (!board)
        return 0;
    // The highest of the prices on offer, whatever the balance is: a boat at 500, a cell at 120
    // and units up to 80 give 500. Units count with their first-level price, and with nothing on
    // offer the result is 0.
    int dearest = 0;
    if (board->HaveNextBoat())
        dearest = board->GetPriceBoat();
    if (board->CanUpgradeBoat())
        dearest = std::max(dearest, board->GetPriceBoatUpgrade());
    if (board->mergeData)
        for (const Upgrades& ladder : board->mergeData->miners)
            if (!ladder.minersLevelParams.empty())
                dearest = std::max(dearest, ladder.minersLevelParams.front().price);
    return dearest;
}

// A copy's name without the "(Clone)" its spawn gave it.
std::string TemplateName(const std::string& name) {
    constexpr std::string_view CLONE = "(Clone)";
    return name.ends_with(CLONE) ? name.substr(0, name.size() - CLONE.size()) : name;
}

std::string IslandName() {
    const LevelManager* manager = LevelManager::Instance();
    const Level* island = Level::Instance();
    if (!manager || !island)
        return "no island";
    // A random island is named by two parts, the template and the island model put on it, and the
    // two indexes come from different objects. Casting to size_t turns a negative index into a
    // huge one, so the single upper bound check catches it too and the name becomes "?".
    if (const auto* random = dynamic_cast<const LevelRandom*>(island)) {
        const size_t tpl = static_cast<size_t>(manager->randomLevleNum);
        const size_t model = static_cast<size_t>(random->levelpref);
        return "random " + (tpl < manager->randomLevles.size() ? manager->randomLevles[tpl].name : "?") +
               "/" + (model < random->islands.size() ? random->islands[model].name : "?");
    }
    const size_t at = static_cast<size_t>(manager->levelNumber);
    return "hand-made " + (at < manager->levelsPrefabs.size() ? manager->levelsPrefabs[at].name : "?");
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Seconds(double s) {
    // Short times keep two decimals and longer ones get one: 3.456 gives "3.46 s" and 12.34 gives
    // "12.3 s".
    return Fixed(s, s < 10.0 ? 2 : 1) + " s";
}

// "3 of kind 1, 1 of kind 2", or "nothing".
std::string BoughtText(const std::map<std::string, int>& bought) {
    std::string text;
    for (const auto& [kind, count] : bought)
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " of kind " + kind;
    return text.empty() ? "nothing" : text;
}

int FramesFor(float seconds, const PlayerHand& hand) {
    // The division is cut down to a whole number, so the extra frame makes sure the full time is
    // covered: 10 seconds at a step of 0.25 gives 41 frames.
    return static_cast<int>(seconds / hand.StepSeconds()) + 1;
}

// The state of one autoplay. It keeps no pointers to the island, the board or the managers,
// because pressing a window's button loads a new scene; the methods ask for the current instances
// each time they need them.
class Session {
public:
    Session(Scene& s, const AutoplayLines& o) : scene(s), out(o), hand(s), player(hand) {}

    AutoplayReport Play(int levels) {
        const Clock::time_point start = Clock::now();
        // The stop request needs its own check, since Fail records nothing once a stop was asked
        // for and the failure text alone would not end the loop.
        while (static_cast<int>(report.levels.size()) < levels && report.failure.empty() && !StopRequested())
            Step();
        report.gameSeconds = hand.GameSeconds();
        report.wallSeconds = Since(start);
        Summary(levels);
        return report;
    }

private:
    void Step() {
        // Loading is waited out first, because the level number, the island and the balance read
        // next belong to the opened level.
        if (CurrentPlayStage() == PlayStage::Loading &&
            !hand.FramesUntil([] { return CurrentPlayStage() != PlayStage::Loading; },
                              FramesFor(MAX_LOADING_SECONDS, hand))) {
            Fail("the level did not open within " + Seconds(MAX_LOADING_SECONDS) + " of game time");
            return;
        }
        // This has to come before the switch: the handlers below use `current` without checking
        // that it is set.
        BeginLevelIfNew();
        switch (CurrentPlayStage()) {
        case PlayStage::Merge:
            PlayRun();
            return;
        case PlayStage::Run:
            FinishRun(); // a run already under way when the autoplay began
            return;
        case PlayStage::Complete:
            CompleteLevel();
            return;
        // Only the scene is reloaded here. If the level number is unchanged afterwards, the same
        // record goes on, so the lost run and the new attempts count towards one level.
        case PlayStage::Lost:
            Press("RestartButton");
            return;
        case PlayStage::Loading:
            return;
        }
    }

    void BeginLevelIfNew() {
        // The level this scene plays: the stored one moves on as soon as a level is paid for.
        const LevelManager* manager = LevelManager::Instance();
        const int level = manager ? manager->currentLevel : Prefs::GetInt(PREF_LEVEL);
        // Returning to the board or restarting keeps the level number, so the counts and times of
        // the record carry on over several runs.
        if (current && current->level == level)
            return;
        current = AutoplayLevel{};
        current->level = level;
        current->island = IslandName();
        levelGameStart = hand.GameSeconds();
        levelWallStart = Clock::now();
        // The starting amount is the mark to beat, so a first run that harvests nothing already
        // counts as one without progress.
        best = Remaining();
        runsWithoutProgress = 0;
        // The player counts purchases over the whole session, so a copy is kept to work out this
        // level's share at the end.
        boughtBefore = player.Bought();
        current->startBalance = Balance();
        current->dearestPurchase = DearestPurchase();
        if (const Level* island = Level::Instance())
            for (const Ref<Resurce>& resurce : island->Resurses())
                if (resurce)
                    current->resources.insert(TemplateName(resurce->Node().Name()));
    }

    // Who went out on this run: the crew's levels and the enemies they met.
    void NoteWhoIsOut() {
        if (const MergeManager* board = MergeManager::Instance())
            for (const Unit* unit : board->GetAllUnits()) {
                // Looking the kind up creates its entry at 0, so a crew of level-0 units is listed
                // too. The maximum is kept over the level's runs, not just the latest one.
                int& top = current->topLevels[unit->id];
                top = std::max(top, unit->level);
            }
        if (const Level* island = Level::Instance())
            for (const Ref<Unit>& enemy : island->enemyOnLevel)
                if (enemy)
                    current->enemies.insert(TemplateName(enemy->Node().Name()));
    }

    void PlayRun() {
        runRemaining = Remaining();
        runGameStart = hand.GameSeconds();
        runWallStart = Clock::now();
        if (std::string stuck = player.PlayMergePhase(); !stuck.empty()) {
            Fail(stuck);
            return;
        }
        FinishRun();
    }

    void FinishRun() {
        // Noted before the wait, while the crew and the enemies are those the run starts with.
        NoteWhoIsOut();
        if (!hand.FramesUntil([] { return CurrentPlayStage() != PlayStage::Run; },
                              FramesFor(MAX_RUN_SECONDS, hand))) {
            Fail("a run did not end within " + Seconds(MAX_RUN_SECONDS) + " of game time");
            return;
        }
        ++report.runs;
        ++current->runs;
        const PlayStage end = CurrentPlayStage();
        if (end == PlayStage::Lost)
            ++current->losses;
        const char* outcome = end == PlayStage::Complete ? "island cleared"
                              : end == PlayStage::Lost   ? "lost, restarting"
                                                         : "back to the board";
        out("level " + std::to_string(current->level) + " (" + current->island + ") run " +
            std::to_string(current->runs) + ": " + outcome + "; balance " + std::to_string(Balance()) +
            ", harvested " + std::to_string(std::max(runRemaining - Remaining(), 0)) + ", game " +
            Seconds(hand.GameSeconds() - runGameStart) + ", wall " + Seconds(Since(runWallStart)));

        const int left = Remaining();
        // Progress means leaving less than the best run so far, not less than the previous one.
        // With a best of 40, runs that leave 45 and then 40 both add to the count, and one that
        // leaves 39 sets it back to zero.
        if (end == PlayStage::Complete || left < best) {
            best = left;
            runsWithoutProgress = 0;
        } else if (++runsWithoutProgress >= MAX_RUNS_WITHOUT_PROGRESS) {
            Fail("no progress on level " + std::to_string(current->level) + " in " +
                 std::to_string(MAX_RUNS_WITHOUT_PROGRESS) + " runs: " + std::to_string(left) +
                 " units of resources stay on the island");
        }
    }

    void CompleteLevel() {
        // The sale of the board's units happens as the window opens; the balance then holds.
        AutoplayLevel done = *current;
        done.balance = Balance();
        done.boat = Prefs::GetInt(PREF_BOAT);
        // The difference between the running total and the copy from the level's start: 7 of a
        // kind now against 5 then is 2. Kinds with no new purchase are left out.
        for (const auto& [kind, count] : player.Bought())
            if (const int more = count - (boughtBefore.contains(kind) ? boughtBefore.at(kind) : 0); more > 0)
                done.bought[kind] = more;
        done.gameSeconds = hand.GameSeconds() - levelGameStart;
        done.wallSeconds = Since(levelWallStart);
        // The figures above are taken before this press, which replaces the scene they are read
        // from. If the press fails, the level is not reported as completed.
        if (!Press("CompleteButton"))
            return;
        report.levels.push_back(done);
        out("level " + std::to_string(done.level) + " (" + done.island + ") complete in " +
            std::to_string(done.runs) + " runs" +
            (done.losses ? " (" + std::to_string(done.losses) + " lost)" : "") + "; balance " +
            std::to_string(done.balance) + ", boat " + std::to_string(done.boat) + ", bought " +
            BoughtText(done.bought) + ", game " + Seconds(done.gameSeconds) + ", wall " +
            Seconds(done.wallSeconds));
        current.reset();
    }

    // Taps a window's button once it can be pressed, then waits for the scene to reload.
    bool Press(const char* button) {
        // Read before the tap, so that a load it sets off at once is still seen as a change.
        const int loads = scene.LoadCount();
        const bool shown = hand.PressableButton(button) ||
                           hand.FramesUntil([&] { return hand.PressableButton(button) != nullptr; },
                                            FramesFor(MAX_WINDOW_SECONDS, hand));
        std::string why = shown ? hand.Click(button) : "it never became pressable";
        if (!why.empty()) {
            Fail(std::string("could not press ") + button + ": " + why);
            return false;
        }
        // The button and the reload each get the full window time, so one press may take about
        // twice that limit.
        if (!hand.FramesUntil([&] { return scene.LoadCount() != loads; },
                              FramesFor(MAX_WINDOW_SECONDS, hand))) {
            Fail(std::string(button) + " did not load the next scene");
            return false;
        }
        return true;
    }

    // A stop signal cuts the waits short: that is no failure of the play.
    void Fail(std::string why) {
        // With a stop pending the text is dropped and the report's failure stays empty, which
        // keeps RunAutoplay from returning 1 for an interrupted play.
        if (!StopRequested())
            report.failure = std::move(why);
    }

    void Summary(int levels) {
        // Guards the division when no wall time was measured. As an example, 7200 game seconds in
        // 60 wall seconds give a speed of 120.
        const double speed = report.wallSeconds > 0.0 ? report.gameSeconds / report.wallSeconds : 0.0;
        out("autoplay: " + std::to_string(report.levels.size()) + " of " + std::to_string(levels) +
            " levels complete in " + std::to_string(report.runs) + " runs; balance " +
            std::to_string(Balance()) + ", boat " + std::to_string(Prefs::GetInt(PREF_BOAT)) + "; game " +
            Seconds(report.gameSeconds) + " in " + Seconds(report.wallSeconds) + " of wall time, " +
            Fixed(speed, 0) + " game seconds per wall second");
    }

    Scene& scene;
    // Held by reference, so the caller's function has to outlive the session.
    const AutoplayLines& out;
    // Must stay declared before `player`, which is constructed with a reference to it; members are
    // initialised in declaration order.
    PlayerHand hand;
    AutoPlayer player;
    AutoplayReport report;
    // Empty before the first level and between a completed level and the next one.
    std::optional<AutoplayLevel> current;
    std::map<std::string, int> boughtBefore; // the bot's purchases when the level began
    double levelGameStart = 0.0;
    Clock::time_point levelWallStart;
    double runGameStart = 0.0;
    Clock::time_point runWallStart;
    int runRemaining = 0;
    // The least amount of resources left on this level so far, by its start or the end of a run.
    int best = 0;
    int runsWithoutProgress = 0;
};

} // namespace

AutoplayReport PlayAutoplay(Scene& scene, int levels, const AutoplayLines& out) {
    return Session(scene, out).Play(levels);
}

int RunAutoplay(const Options& options) {
    // The progress lines are the output; of the game's own log only the tagged warnings
    // about bad data are worth a reader's eye.
    SetLogToStderr(false);
    const int sink = AddLogSink([](const std::string& line) {
        if (!line.empty() && line.front() == '[')
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    PrepareRun(options);
    AutoplayReport report;
    {
        // Frames hand their saves over: the disk's flushes do not hold the play up.
        const WriteBatch::Writer writer;
        // Declared after the writer and so destroyed before it, which keeps the writer in place
        // while the scene is torn down.
        Scene scene;
        StartGame(scene, options);
        // Flushed line by line, as a reader watching a long autoplay wants them.
        report = PlayAutoplay(scene, options.levels, [](const std::string& line) {
            std::fputs((line + '\n').c_str(), stdout);
            std::fflush(stdout);
        });
        Prefs::Save();
        // An earlier failure of the play is kept over a failed write, as it is the more useful
        // reason. A failed write on its own still makes the command return 1.
        if (options.report && !WriteBalanceReport(report, *options.report))
            report.failure = report.failure.empty() ? "the report could not be written" : report.failure;
        if (options.dumpState && !WriteStateDump(*options.dumpState))
            report.failure = report.failure.empty() ? "the state could not be dumped" : report.failure;
    }
    // The sink goes before the normal output returns, so that a tagged line is not printed twice.
    RemoveLogSink(sink);
    SetLogToStderr(true);
    if (!report.failure.empty()) {
        std::fprintf(stderr, "deckhands: autoplay stopped: %s\n", report.failure.c_str());
        return 1;
    }
    return StoppedStatus(0);
}

} // namespace dh
