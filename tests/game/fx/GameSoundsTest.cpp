/*
 * Plays the game with its audio recorded and checks which sounds start, how many voices they use
 * and how loud they get. A test launches the game, acts through buttons, drags or direct calls,
 * runs frames, then reads start and voice counts from the mixer and levels from the recording.
 * Each launch builds a new scene, so units, resources and the mixer must be looked up again after
 * it. One test skips the game and renders the shipped sound files directly, and the last two check
 * play without sound files and without an output.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundAssets.h"
#include "engine/audio/Synth.h"
#include "engine/log/Log.h"
#include "engine/storage/Resources.h"
#include "game/board/GridItem.h"
#include "game/flow/LevelManager.h"
#include "game/island/Level.h"
#include "game/island/Resurce.h"
#include "game/units/FIreGun.h"
#include "game/units/Unit.h"
#include "game/units/UnitAnimationEventHandler.h"
#include "game/units/states/AtackWariorState.h"

#include "GameSoundsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dh {
namespace {

// Has to exceed whatever a test buys. The lost-level case spends all of it to reach zero.
constexpr int RICH = 100000;

class GameSounds : public test::GameSoundsFixture {
protected:
    // A first launch on the second island (trees and rocks), money for anything, the board open.
    void Open() {
        // The running game goes first, so anything it writes while closing is removed with the
        // other files.
        scene.reset();
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::remove_all(entry.path());
        // Reopened on the emptied folder before the two values are stored, so settings from the
        // previous case do not carry over.
        Prefs::Open(folder / PREFS_FILE);
        Store(PREF_LEVEL, 1);
        Store(PREF_MONEY, RICH);
        LaunchWithoutTutorial();
        WaitForTheBoat();
    }
    static std::vector<Unit*> Units() { return Board().GetAllUnits(); }
    // Returns a unit already on the board if there is one, otherwise places one and searches
    // again. It throws when that fails, for example on a full board. The reference is good only
    // until the next launch.
    Unit& UnitOfKind(const std::string& id) const {
        for (Unit* u : Units())
            if (u->id == id)
                return *u;
        Board().InstUnit(id, 0);
        for (Unit* u : Units())
            if (u->id == id)
                return *u;
        throw std::runtime_error("no room for a unit of kind " + id);
    }
    Resurce& ResourceOfKind(const std::string& id) const {
        for (Resurce* r : scene->FindComponents<Resurce>())
            if (r->ID() == id)
                return *r;
        throw std::runtime_error("no resource of kind " + id);
    }
    // An enemy standing on the island, one spawned from the island's templates if none is there.
    Unit& AnEnemy() {
        Level& level = *Level::Instance();
        if (level.enemyOnLevel.empty()) {
            Unit* enemy = scene->SpawnAs<Unit>(LevelManager::Instance()->EnemyPrefab(), {0.0f, 0.0f, 15.0f},
                                               Quat::Identity());
            // Entered in the island's list by hand, so the return below and later calls find this
            // enemy and do not spawn another.
            level.enemyOnLevel.emplace_back(enemy);
            Frames(1);
        }
        return *level.enemyOnLevel.front();
    }
    // `soldier` beside the enemy, in its attack, striking once.
    void StrikeFromBeside(Unit& soldier) {
        Unit& enemy = AnEnemy();
        soldier.Node().SetPosition(enemy.Node().Position() + Vec3(0.6f, 0.0f, 0.0f));
        // Held in a local so the state is still alive while Chop strikes. Calling the handler
        // directly lands the blow at once, with no wait for the animation.
        auto attack = std::make_shared<AtackWariorState>(&soldier);
        attack->StartState();
        soldier.animationEventHandler->Chop();
    }
};

TEST_F(GameSounds, EveryEventAPlayerActsOnOrWaitsForPlaysItsSound) {
    struct Case {
        const char* event;
        const char* sound;
        std::function<void()> act;
    };
    auto drag = [this](Unit& from, Unit& onto) { Drag(from.Node().Position(), onto.Node().Position()); };
    // The table is built once, but Open replaces the scene before each case. Each action therefore
    // looks up its units when it runs, since references taken here would dangle.
    const Case cases[] = {
        {"a button press", "button", [&] { Press("StartButton"); }},
        {"a purchase", "purchase", [&] { Press("BuyUnit1"); }},
        {"a unit picked up", "pickUp", [&] { PressAt(ScreenPointOf(UnitOfKind("1").Node().Position())); }},
        {"a unit put down", "drop",
         [&] {
             // Taken once, before the press, so the release falls on the same spot and the unit is
             // put down without a move.
             Vec2 at = ScreenPointOf(UnitOfKind("1").Node().Position());
             PressAt(at);
             ReleaseAt(at);
         }},
        {"a merge", "merge",
         [&] {
             Press("BuyUnit1");
             drag(*Units()[0], *Units()[1]);
         }},
        {"a refused merge", "mergeRefused", [&] { drag(UnitOfKind("1"), UnitOfKind("2")); }},
        {"a cell opened", "cellOpened", [&] { Press("UpgradeButton"); }},
        {"a boat bought", "boatBought", [&] { Ui().BuyBoat(); }},
        {"a tree chop", "chop", [&] { ResourceOfKind("wood").ExtractionEffect(); }},
        {"a rock hit", "rockHit", [&] { ResourceOfKind("stone").ExtractionEffect(); }},
        {"a piece breaking off", "pieceBreak", [&] { ResourceOfKind("wood").ExtractionEffect(); }},
        {"a load delivered", "coins",
         [&] {
             Unit& worker = UnitOfKind("1");
             worker.backpack->AddResurceItem({"wood", 1});
             worker.ClearBackPack();
         }},
        {"a sword hit", "swordHit", [&] { StrikeFromBeside(UnitOfKind("3")); }},
        {"a shot", "shot",
         [&] {
             // Called only for its effect: it puts an enemy on the island if none is there.
             AnEnemy();
             UnitOfKind("4").Node().GetComponentInChildren<FIreGun>()->Chop();
         }},
        {"a unit's death", "unitDeath", [&] { UnitOfKind("1").TakeDamage(1e6f); }},
        {"an enemy's death", "enemyDeath", [&] { AnEnemy().TakeDamage(1e6f); }},
        {"level complete", "levelComplete",
         [&] {
             // Uses up every resource first, so the check for units at home finds nothing left to
             // gather.
             for (Resurce* r : scene->FindComponents<Resurce>()) {
                 r->ResourceExtraction(1000000);
                 r->CheckDead();
             }
             Level::Instance()->CheckAllUnitsHome();
         }},
        {"level lost", "levelLost",
         [&] {
             // The same check as above, but with resources still standing and no money left, ends
             // in a loss.
             Money().Buy(Money().totalMoney);
             Level::Instance()->CheckAllUnitsHome();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Open();
        // The mixer answers 0 for a name it does not know. Stopping here tells a missing sound
        // from an event that stayed silent.
        ASSERT_NE(Audio().FindSound(c.sound), 0) << c.sound;
        // Counted after the launch, which may already have started sounds. The exact +1 below also
        // catches a sound started twice.
        int before = Starts(c.sound);
        c.act();
        Frames(1);
        EXPECT_EQ(Starts(c.sound), before + 1);
        EXPECT_GT(recording->Peak(), 0.0f);
    }
}

TEST_F(GameSounds, TheBoatSoundsItsArrivalWhenItsSlideEndsAndTheMusicPlaysFromTheStart) {
    LaunchWithoutTutorial();
    Frames(1);
    EXPECT_EQ(Playing("music"), 1);
    // Stops 0.2 s short of the end of the slide, when the arrival must not have sounded yet.
    Seconds(MergeManager::SLIDE_SECONDS - 0.2f);
    EXPECT_EQ(Starts("boatArrived"), 0);
    WaitForTheBoat();
    EXPECT_EQ(Starts("boatArrived"), 1);
}

TEST_F(GameSounds, AMergeSoundsHigherTheHigherTheNewLevel) {
    // Higher is faster: the same sound ends sooner.
    auto mergeFrames = [this](int level) {
        Store(PREF_MONEY, RICH);
        LaunchWithoutTutorial();
        WaitForTheBoat();
        SoundManager::Instance()->Play(GameSound::Merge, level);
        int frames = 0;
        // The limit of 600 frames ends the loop if the sound never stops.
        while (Playing("merge") > 0 && frames < 600) {
            Frames(1);
            ++frames;
        }
        return frames;
    };
    int first = mergeFrames(1), third = mergeFrames(3);
    EXPECT_GT(first, 0);
    // Two semitones a level: level 3 plays 1.26 times as fast as level 1.
    EXPECT_NEAR(static_cast<float>(first) / static_cast<float>(third), 1.26f, 0.08f);
}

TEST_F(GameSounds, ABurstOfChopsPlaysOnNoMoreThanTheChopsVoicesAndStaysUnderFullScale) {
    Store(PREF_LEVEL, 1);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    // Marked before the blows, so the peaks below cover only the burst.
    size_t from = Mark();
    std::vector<Resurce*> resources = scene->FindComponents<Resurce>();
    // The blows go round the resources in turn and start again from the first when there are fewer
    // than 12.
    for (int blow = 0; blow < 12; ++blow)
        resources[static_cast<size_t>(blow) % resources.size()]->ExtractionEffect();
    int cap = 3;
    EXPECT_EQ(Playing("chop"), cap);
    EXPECT_EQ(Playing("rockHit"), cap);
    // More starts than voices shows that a blow beyond the cap still sounds, in place of an
    // earlier one.
    EXPECT_GE(Starts("chop"), cap + 1);
    Frames(10);
    EXPECT_LE(Playing("chop"), cap);
    EXPECT_GT(recording->Peak(from), 0.1f);
    EXPECT_LT(recording->Peak(from), 1.0f);
}

TEST(ShippedSounds, EverySoundTheGamePlaysLoadsWholeAndRendersUnderFullScaleAndTheMusicLoops) {
    LogCapture log;
    std::vector<SoundAsset> sounds =
        ParseSoundAssets(LoadTextResource("sounds.json").value_or(""), "sounds.json");
    std::optional<MusicScore> music =
        ParseMusicScore(LoadTextResource("music.json").value_or(""), "music.json");
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    auto peak = [](const std::vector<float>& s) {
        float p = 0.0f;
        for (float v : s)
            p = std::max(p, std::fabs(v));
        return p;
    };
    // Walks the game's list of sounds and not the file, so a sound without an entry fails here.
    for (size_t i = 0; i < GAME_SOUND_COUNT; ++i) {
        std::string_view name = SoundNameOf(static_cast<GameSound>(i));
        SCOPED_TRACE(std::string(name));
        auto it =
            std::find_if(sounds.begin(), sounds.end(), [&](const SoundAsset& a) { return a.name == name; });
        ASSERT_NE(it, sounds.end());
        std::vector<float> samples = RenderSound(it->synth, 22050);
        EXPECT_GT(peak(samples), 0.05f);
        EXPECT_LT(peak(samples), 1.0f);
    }
    ASSERT_TRUE(music);
    EXPECT_GT(LoopSeconds(*music), 10.0f);
    EXPECT_LT(LoopSeconds(*music), 60.0f);
    // At 8000 samples a second, a loop under 60 s stays below 480,000 samples per channel.
    EXPECT_LT(peak(RenderMusicLoop(*music, 8000)), 1.0f);
}

TEST_F(GameSounds, TheFanfareDucksTheMusicWhileItPlaysAndLetsItBackUpAfter) {
    Open();
    for (Resurce* r : scene->FindComponents<Resurce>()) {
        r->ResourceExtraction(1000000);
        r->CheckDead();
    }
    Level::Instance()->CheckAllUnitsHome();
    ASSERT_EQ(Starts("levelComplete"), 1);
    // Gives the music half a second to sink to its lowered level.
    Seconds(0.5f);
    EXPECT_NEAR(Audio().BusGain(AudioBus::Music), SoundManager::FANFARE_DUCK_GAIN, 0.01f);
    // Waits the whole length of the fanfare on top of the half second already passed, which leaves
    // the music time to come back up.
    Seconds(Audio().SoundSeconds(Audio().FindSound("levelComplete")));
    EXPECT_FLOAT_EQ(Audio().BusGain(AudioBus::Music), 1.0f);
}

TEST_F(GameSounds, ADamagedOrMissingSoundFileLeavesItsSoundsOutWithALogLineAndTheGamePlaysOn) {
    test::TempDir assets;
    std::filesystem::copy(DECKHANDS_SOURCE_ASSETS, assets.Path(), std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the launch reads it.
    std::ofstream(assets / "sounds.json") << R"({"sounds": [{"name": "button", "layers": [{"gain": 9}]}, )";
    std::filesystem::remove(assets / "music.json");
    SetResourceRoot(assets.Path());
    // Resets the resource root however the test ends. Declared after the temporary folder, it is
    // destroyed first, so the root never points at a deleted folder.
    struct Restore {
        ~Restore() { SetResourceRoot({}); }
    } restore;
    // Set up before the launch, because the sound files are read during it.
    LogCapture log;
    Store(PREF_MONEY, RICH);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    EXPECT_TRUE(log.Contains("sounds.json"));
    EXPECT_TRUE(log.Contains("music.json: missing"));
    EXPECT_EQ(Audio().FindSound("button"), 0);
    EXPECT_EQ(Audio().FindSound("music"), 0);
    Press("BuyUnit1");
    // The starting unit and the bought one.
    EXPECT_EQ(Board().GetAllUnits().size(), 2u);
}

// Based on ScreenFixture and not on the sound fixture, so no recording output is attached.
class SilentGame : public test::ScreenFixture {};

TEST_F(SilentGame, AHeadlessRunRendersNoSoundAndPlaysOnWithoutThem) {
    Store(PREF_MONEY, RICH);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    const Mixer& mixer = scene->System<AudioSystem>().GetMixer();
    // Without an output the sounds are not registered at all, and a lookup gives 0 just as it does
    // for a missing file.
    EXPECT_EQ(mixer.FindSound("button"), 0);
    EXPECT_EQ(mixer.FindSound("music"), 0);
    Press("BuyUnit1");
    EXPECT_EQ(Board().GetAllUnits().size(), 2u);
}

} // namespace
} // namespace dh
