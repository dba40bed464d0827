#include "app/AutoPlayer.h"
#include "app/PlayStage.h"
#include "app/PlayerHand.h"
#include "engine/scene/SceneSystem.h"
#include "engine/storage/Json.h"
#include "engine/storage/WriteFaults.h"
#include "game/board/MergeManager.h"
#include "game/flow/LevelSave.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/UnitsSave.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dh {
namespace {

constexpr int FRAMES_PER_SECOND = 60;                           // the fixed step's
constexpr int MAX_SESSION_FRAMES = FRAMES_PER_SECOND * 60 * 20; // twenty minutes of play
constexpr int MAX_STAGE_FRAMES = FRAMES_PER_SECOND * 60 * 5;
constexpr const char* JOURNAL = "saves.journal";
const char* const SAVE_FILES[] = {"prefs.json", "UnitsSave.json", "level.json", "randomLevel.json"};

// The saves as the disk holds them, by file name; files that are absent are left out.
using DiskState = std::map<std::string, std::string>;

DiskState ReadDisk(const std::filesystem::path& folder) {
    DiskState state;
    for (const char* name : SAVE_FILES) {
        std::ifstream in(folder / name, std::ios::binary);
        if (in)
            state[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return state;
}

int StoredInt(const DiskState& state, std::string_view key) {
    auto it = state.find("prefs.json");
    if (it == state.end())
        return 0;
    std::optional<Json> prefs = ParseJson(it->second, "prefs");
    return prefs && prefs->contains(key) ? (*prefs)[std::string(key)].get<int>() : 0;
}

// "index:id:level" of every unit a board lists.
std::set<std::string> BoardOf(const UnitsSave& save) {
    std::set<std::string> out;
    for (const MergePanelUnit& u : save.mergePanelUnits)
        out.insert(std::to_string(u.gridIndex) + ":" + u.id + ":" + std::to_string(u.unitLevel));
    return out;
}

std::set<std::string> BoardInPlay() {
    std::set<std::string> out;
    if (MergeManager* board = MergeManager::Instance())
        for (const auto& [index, unit] : board->GetUnitsOnGrid())
            if (!unit->Node().IsDestroying())
                out.insert(std::to_string(index) + ":" + unit->id + ":" + std::to_string(unit->level));
    return out;
}

// What a relaunch may find: every file parses, and the balance is not negative.
void ExpectSound(const DiskState& state) {
    for (const auto& [name, text] : state) {
        SCOPED_TRACE(name);
        std::optional<Json> json = ParseJson(text, name);
        ASSERT_TRUE(json);
        if (name == "prefs.json") {
            ASSERT_TRUE(json->is_object());
            for (const auto& [key, value] : json->items())
                EXPECT_TRUE(value.is_number_integer()) << key;
        } else if (name == "UnitsSave.json") {
            EXPECT_TRUE(UnitsSave::FromJson(*json, name));
        } else {
            EXPECT_TRUE(LevelSave::FromJson(*json, name));
        }
    }
    EXPECT_GE(StoredInt(state, PREF_MONEY), 0);
}

// One commit of the uninterrupted session: the write steps it took and the saves after it.
struct Commit {
    uint64_t lastStep;
    DiskState after;
    std::string stage;
};

// At the start of every frame, a commit made by the frame before shows as new steps of
// the write layer; the saves are read then, and compared with the game as it stands,
// which nothing in this frame has touched yet.
class CommitWatch : public SceneSystem {
public:
    explicit CommitWatch(Scene& s) : SceneSystem(s) {}
    FramePhase Phase() const override { return FramePhase::Input; }
    void Step(float) override {
        if (WriteFaults::Steps() == seen || folder.empty())
            return;
        seen = WriteFaults::Steps();
        Commit c{seen, ReadDisk(folder), std::string(NameOf(CurrentPlayStage()))};
        // A frame's saves agree with the board it played: a mixture of two actions, such
        // as a tutorial step stored without the merge it counted, would not.
        // A board never saved is an empty one.
        auto units = c.after.find("UnitsSave.json");
        std::optional<UnitsSave> save = UnitsSave{};
        if (units != c.after.end()) {
            std::optional<Json> json = ParseJson(units->second, "UnitsSave");
            save = json ? UnitsSave::FromJson(*json, "UnitsSave") : std::nullopt;
        }
        if (MergeManager::Instance() && save && BoardOf(*save) != BoardInPlay())
            disagreements.push_back("after step " + std::to_string(seen) + " in stage " + c.stage);
        commits.push_back(std::move(c));
    }

    std::filesystem::path folder;
    uint64_t seen = 0;
    std::vector<Commit> commits;
    std::vector<std::string> disagreements;
};

// A new player's first session, played by the autoplay through the screen's buttons:
// the tutorial's run, purchase and merge, more purchases and runs, the first island
// cleared, and on until the first bigger boat is bought. It ends early once the write
// layer has stopped, as the app would be gone by then.
std::string PlayFirstSession(Scene& scene) {
    PlayerHand hand(scene);
    AutoPlayer player(hand);
    auto gone = [] { return WriteFaults::Stopped(); };
    while (!gone() && Prefs::GetInt(PREF_BOAT) < 1) {
        if (hand.FramesRun() > MAX_SESSION_FRAMES)
            return "no boat bought in " + std::to_string(MAX_SESSION_FRAMES) + " frames";
        const PlayStage stage = CurrentPlayStage();
        switch (stage) {
        case PlayStage::Merge:
            if (std::string stuck = player.PlayMergePhase(); !stuck.empty())
                return gone() ? "" : stuck;
            break;
        case PlayStage::Complete:
        case PlayStage::Lost: {
            const char* button = stage == PlayStage::Complete ? "CompleteButton" : "RestartButton";
            const int loads = scene.LoadCount();
            hand.FramesUntil([&] { return hand.PressableButton(button) != nullptr; }, MAX_STAGE_FRAMES);
            if (std::string why = hand.Click(button); !why.empty())
                return std::string(button) + ": " + why;
            hand.FramesUntil([&] { return scene.LoadCount() != loads || gone(); }, MAX_STAGE_FRAMES);
            break;
        }
        case PlayStage::Loading:
        case PlayStage::Run:
            if (!hand.FramesUntil([&] { return CurrentPlayStage() != stage || gone(); }, MAX_STAGE_FRAMES))
                return "stuck in " + std::string(NameOf(stage));
            break;
        }
    }
    return "";
}

// What a kill at one write step leaves in the data folder: every file in it, the
// write-ahead record and temporary files included.
struct KillPoint {
    uint64_t step;
    WriteStepKind kind;
    bool ofTheRecord; // the step writes or removes the write-ahead record itself
    std::map<std::string, std::string> files;
};

std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder, bool withHidden) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || (!withHidden && name.front() == '.'))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

class KillPointSweep : public test::GameFixture {
protected:
    void TearDown() override {
        WriteFaults::Watch({});
        WriteFaults::Clear();
        GameFixture::TearDown();
    }
    void EmptyFolder() {
        scene.reset();
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
    }
    // A fresh install played with the write layer told to stop at `stop` (0: never),
    // and every step's kill point kept in `points` when given.
    std::vector<Commit> PlayFromScratch(uint64_t stop, std::vector<KillPoint>* points = nullptr) {
        EmptyFolder();
        WriteFaults::Clear();
        WriteFaults::StopAt(stop);
        if (points)
            WriteFaults::Watch([this, points](uint64_t step, WriteStepKind kind,
                                              const std::filesystem::path& file) {
                points->push_back({step, kind, file.filename() == JOURNAL, FolderFiles(folder.Path(), true)});
            });
        Launch();
        CommitWatch& watch = scene->System<CommitWatch>();
        watch.folder = folder.Path();
        session = PlayFirstSession(*scene);
        WriteFaults::Watch({});
        disagreements = watch.disagreements;
        return watch.commits;
    }
    // The app started on what a kill left: the saves once the folder's start-up is
    // done, before the game has run.
    DiskState Recover(const std::map<std::string, std::string>& files) {
        EmptyFolder();
        WriteFaults::Clear();
        for (const auto& [name, contents] : files)
            std::ofstream(folder / name, std::ios::binary) << contents;
        DataFolder::SetRoot(folder.Path());
        EXPECT_FALSE(std::filesystem::exists(folder / JOURNAL)) << "the record is replayed or dropped";
        return ReadDisk(folder.Path());
    }
    // The game relaunched on the folder as it is: empty when a player can go on (the
    // autoplay presses start, or the level's window button), else what stops them.
    std::string WayForward() {
        Launch();
        PlayerHand hand(*scene);
        if (!hand.FramesUntil([] { return CurrentPlayStage() != PlayStage::Loading; }, MAX_STAGE_FRAMES))
            return "the level never opened";
        switch (CurrentPlayStage()) {
        case PlayStage::Merge:
            return AutoPlayer(hand).PlayMergePhase();
        case PlayStage::Complete:
            return hand.PressableButton("CompleteButton") ? "" : "no way out of the level-complete window";
        case PlayStage::Lost:
            return hand.PressableButton("RestartButton") ? "" : "no way out of the restart window";
        default:
            return "relaunched into " + std::string(NameOf(CurrentPlayStage()));
        }
    }

    std::string session;
    std::vector<std::string> disagreements;
};

TEST_F(KillPointSweep, AKillAtAnyWriteOfAFirstSessionRelaunchesBeforeOrAfterTheActionWithAWayForward) {
    std::vector<KillPoint> points;
    const std::vector<Commit> commits = PlayFromScratch(0, &points);
    ASSERT_EQ(session, "");
    ASSERT_FALSE(commits.empty());
    ASSERT_EQ(points.size(), commits.back().lastStep) << "every step was committed by the end";
    EXPECT_EQ(disagreements, std::vector<std::string>{});
    // The session held what it is meant to: a level cleared, a boat bought, the tutorial done.
    const DiskState& last = commits.back().after;
    EXPECT_GE(StoredInt(last, PREF_LEVEL), 1);
    EXPECT_GE(StoredInt(last, PREF_BOAT), 1);
    EXPECT_GE(StoredInt(last, PREF_TUT_STEP), 4);
    for (size_t j = 0; j < commits.size(); ++j) {
        SCOPED_TRACE("commit " + std::to_string(j) + " in stage " + commits[j].stage);
        ExpectSound(commits[j].after);
        if (j > 0) {
            EXPECT_GE(StoredInt(commits[j].after, PREF_LEVEL), StoredInt(commits[j - 1].after, PREF_LEVEL));
        }
    }

    // Each kill point is relaunched; a state met before is not played again.
    std::map<DiskState, std::string> wayForward;
    size_t commit = 0;
    for (const KillPoint& point : points) {
        while (commits[commit].lastStep < point.step)
            ++commit;
        SCOPED_TRACE("killed at step " + std::to_string(point.step) + " of commit " + std::to_string(commit) +
                     " in stage " + commits[commit].stage);
        const DiskState before = commit == 0 ? DiskState{} : commits[commit - 1].after;
        const DiskState& after = commits[commit].after;
        const DiskState found = Recover(point.files);
        ExpectSound(found);
        EXPECT_TRUE(found == before || found == after) << "a mixture of two commits";
        if (!wayForward.contains(found))
            wayForward[found] = WayForward();
        EXPECT_EQ(wayForward[found], "");
    }

    // The kill points above are read off the uninterrupted session; the write layer
    // stopped for real at the first step of each kind leaves the same saves behind.
    std::set<std::pair<WriteStepKind, bool>> kinds;
    for (const KillPoint& point : points) {
        if (!kinds.insert({point.kind, point.ofTheRecord}).second)
            continue;
        SCOPED_TRACE("stopped at step " + std::to_string(point.step));
        PlayFromScratch(point.step);
        EXPECT_TRUE(WriteFaults::Stopped());
        std::map<std::string, std::string> expected = point.files;
        std::erase_if(expected, [](const auto& f) { return f.first.front() == '.'; });
        EXPECT_EQ(FolderFiles(folder.Path(), false), expected);
    }
    EXPECT_EQ(kinds.size(), 6u)
        << "the record written, renamed and removed, a save written and renamed, analytics appended";
}

} // namespace
} // namespace dh
