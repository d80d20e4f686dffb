// The sound manager: one music track that is not restarted, the switches, and the guard that
// keeps an effect from starting again while it counts as playing.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "data/Sys.h"
#include "engine/base/Random.h"
#include "game/GameTestSupport.h"

namespace {

using engine::AudioEngine;

// Exercises the sound manager against the audio engine with generated tones of known length. Music
// is followed through one current id and name, effects through a list of playing ids and a guard
// map from file path to the id that holds it. A request for a guarded effect is dropped; the guard
// lifts when the effect ends, when effects are switched off, or when the lifetime from the table
// has passed. Frame counts are chosen against the tone lengths at 60 frames a second, so changing
// a tone or a count can move a check to the other side of an ending.
class SoundTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        content_.addSound("bgm_main", gametest::kLongTone);
        content_.addSound("bgm_battle", gametest::kLongTone);
        content_.addSound("common_button", gametest::kShortTone);  // 0.5 s
        content_.addSound("win", gametest::kLongTone);             // 1.25 s
    }
    static AudioEngine& audio() { return AudioEngine::instance(); }
    // The guard map is keyed by the resolved path, so the bare name has to go through pathFor
    // first.
    static bool guarded(const std::string& name) {
        return SoundMgr::sounds.count(SoundMgr::pathFor(name)) != 0;
    }
};

TEST_F(SoundTest, SameTrackOnSeveralScreensKeepsPlayingWithoutRestart) {
    SoundMgr::playBgMusic("bgm_main");
    const int id = SoundMgr::bgMusicId;
    ASSERT_NE(id, AudioEngine::kInvalidId);
    frames(30);
    const double position = audio().getCurrentTime(id);
    EXPECT_GT(position, 0.0);
    // No frame runs between reading the position and these requests, so even a restart of the same
    // track would show as a changed position.
    for (int i = 0; i < 3; ++i) SoundMgr::playBgMusic("bgm_main");
    EXPECT_EQ(SoundMgr::bgMusicId, id);
    EXPECT_DOUBLE_EQ(audio().getCurrentTime(id), position);
    EXPECT_EQ(audio().getPlayingCount(), 1u);
}

TEST_F(SoundTest, OtherTrackReplacesTheRunningOne) {
    SoundMgr::playBgMusic("bgm_main");
    const int menu = SoundMgr::bgMusicId;
    SoundMgr::playBgMusic("bgm_battle");
    // The old track is stopped within the call, without an overlap of the two.
    EXPECT_FALSE(audio().isPlaying(menu));
    EXPECT_TRUE(audio().isPlaying(SoundMgr::bgMusicId));
    EXPECT_NE(SoundMgr::bgMusicId, menu);
    EXPECT_EQ(audio().getPlayingCount(), 1u);
    // Music loops: it outlives its length.
    frames(120);
    // 120 frames are 2 s, well past the 1.25 s of the tone.
    EXPECT_TRUE(audio().isPlaying(SoundMgr::bgMusicId));
}

TEST_F(SoundTest, MusicOffRemembersTheTrackAndOnStartsIt) {
    SoundMgr::playBgMusic("bgm_main");
    SoundMgr::switchMusic(false);
    EXPECT_EQ(SoundMgr::bgMusicId, AudioEngine::kInvalidId);
    EXPECT_EQ(audio().getPlayingCount(), 0u);
    // While music is off the request still records the name, so switching on starts bgm_battle and
    // not the track that was playing before.
    SoundMgr::playBgMusic("bgm_battle");
    EXPECT_EQ(audio().getPlayingCount(), 0u);
    SoundMgr::switchMusic(true);
    EXPECT_EQ(SoundMgr::bgMusicName, "bgm_battle");
    EXPECT_TRUE(audio().isPlaying(SoundMgr::bgMusicId));
}

TEST_F(SoundTest, VolumeGoesToTheRunningTrackAndToTheNextOne) {
    SoundMgr::playBgMusic("bgm_main");
    SoundMgr::setBgMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio().getVolume(SoundMgr::bgMusicId), 0.25f);
    // The volume belongs to the manager and not to one playing track, so a new track starts with
    // it.
    SoundMgr::playBgMusic("bgm_battle");
    EXPECT_FLOAT_EQ(audio().getVolume(SoundMgr::bgMusicId), 0.25f);
}

TEST_F(SoundTest, MissingTrackIsRetriedOnTheNextRequest) {
    SoundMgr::playBgMusic("no_such_track");
    // A failed start leaves the id invalid. The repeated request must therefore not count as the
    // same track already playing, although the name matches.
    EXPECT_EQ(SoundMgr::bgMusicId, AudioEngine::kInvalidId);
    content_.addSound("no_such_track", gametest::kLongTone);
    SoundMgr::playBgMusic("no_such_track");
    EXPECT_NE(SoundMgr::bgMusicId, AudioEngine::kInvalidId);
}

TEST_F(SoundTest, SameEffectTwiceInOneFramePlaysOnce) {
    SoundMgr::playSound("common_button");
    SoundMgr::playSound("common_button");
    EXPECT_EQ(audio().getPlayingCount(), 1u);
    // The second request adds neither a sound nor an id. The guard is held per effect, so win can
    // start beside the button sound.
    EXPECT_EQ(SoundMgr::soundIds.size(), 1u);
    SoundMgr::playSound("win");
    EXPECT_EQ(audio().getPlayingCount(), 2u);
}

// With no sound lifetimes the guard lifts only when the effect has ended.
TEST_F(SoundTest, WithoutLifetimesAnEffectStartsAgainOnlyAfterItEnded) {
    SoundMgr::playSound("common_button");
    const int first = SoundMgr::soundIds.at(0);
    frames(20);  // a third of a second: still playing
    SoundMgr::playSound("common_button");
    // After 0.33 s of a 0.5 s tone the request is dropped, and the list still holds just the first
    // id.
    EXPECT_EQ(SoundMgr::soundIds, std::vector<int>{first});
    // 40 frames since the start are 0.67 s, past the 0.5 s tone.
    frames(20);  // past its end; the finish report arrives a frame later
    frames(2);
    EXPECT_FALSE(guarded("common_button"));
    EXPECT_TRUE(SoundMgr::soundIds.empty());
    SoundMgr::playSound("common_button");
    ASSERT_EQ(SoundMgr::soundIds.size(), 1u);
    EXPECT_NE(SoundMgr::soundIds[0], first);
    EXPECT_TRUE(audio().isPlaying(SoundMgr::soundIds[0]));
}

// Three takes of different lengths tell which one played; the pick, speed and volume come
// from the visual generator, so the game's own draws (and so a replayed battle) stay as
// they were.
TEST_F(SoundTest, EffectWithTakesPlaysOneOfThemAtAVariedSpeedAndVolume) {
    content_.addSound("bullet_hit_1", gametest::kShortTone);                        // 0.5 s
    content_.addSound("bullet_hit_1_take2", "audio/loop_1000ms_from_250ms.ogg");   // 1.0 s
    content_.addSound("bullet_hit_1_take3", gametest::kLongTone);                   // 1.25 s
    EXPECT_EQ(SoundMgr::takesOf("bullet_hit_1"), 3);
    EXPECT_EQ(SoundMgr::takesOf("win"), 1);
    frames(1);  // a runtime to deliver the finish reports of the stopped takes
    engine::Random::seedAll(7);
    engine::Random game = engine::Random::shared();
    std::set<int> takes;
    std::set<float> volumes;
    for (int i = 0; i < 30; ++i) {
        SoundMgr::playSound("bullet_hit_1");
        // The guard is the name's, whichever take plays.
        ASSERT_TRUE(guarded("bullet_hit_1"));
        const int id = SoundMgr::sounds.at(SoundMgr::pathFor("bullet_hit_1"));
        SoundMgr::playSound("bullet_hit_1");
        EXPECT_EQ(audio().getPlayingCount(), 1u) << "a second take while the first counts as playing";
        const double length = audio().getDuration(id);
        int take = 0;
        for (auto [n, seconds] : {std::pair{1, 0.5}, std::pair{2, 1.0}, std::pair{3, 1.25}}) {
            if (std::fabs(length / seconds - 1) <= SoundMgr::kPitchSpread / 2 + 1e-3) take = n;
        }
        ASSERT_NE(take, 0) << "a length of " << length << " s fits no take";
        takes.insert(take);
        const float volume = audio().getVolume(id);
        EXPECT_GE(volume, 1.0f - SoundMgr::kVolumeSpread - 1e-6f);
        EXPECT_LE(volume, 1.0f);
        volumes.insert(volume);
        audio().stop(id);
        frames(4);  // the finish report lifts the guard; the start limit's window has passed
        ASSERT_FALSE(guarded("bullet_hit_1"));
    }
    EXPECT_EQ(takes, (std::set<int>{1, 2, 3}));
    EXPECT_GT(volumes.size(), 10u);
    EXPECT_EQ(engine::Random::shared().nextRaw(), game.nextRaw()) << "the game's generator was drawn from";
    // An effect without takes is played as it is.
    SoundMgr::playSound("win");
    EXPECT_FLOAT_EQ(audio().getVolume(SoundMgr::sounds.at(SoundMgr::pathFor("win"))), 1.0f);
}

TEST_F(SoundTest, EffectsOffStopsWhatPlaysAndIgnoresRequests) {
    SoundMgr::playSound("common_button");
    SoundMgr::playSound("win");
    SoundMgr::switchSound(false);
    EXPECT_EQ(audio().getPlayingCount(), 0u);
    // Ids and guards are emptied by the switch itself. A guard left behind would block win after
    // effects are turned on again.
    EXPECT_TRUE(SoundMgr::soundIds.empty());
    EXPECT_TRUE(SoundMgr::sounds.empty());
    SoundMgr::playSound("win");
    EXPECT_EQ(audio().getPlayingCount(), 0u);
    frames(2);  // the finish reports of the stopped effects change nothing
    SoundMgr::switchSound(true);
    SoundMgr::playSound("win");
    EXPECT_EQ(audio().getPlayingCount(), 1u);
}

TEST_F(SoundTest, MissingEffectHoldsNoGuard) {
    SoundMgr::playSound("not_shipped");
    // An effect that could not start must leave no guard, because no finish report would come to
    // lift it.
    EXPECT_TRUE(SoundMgr::sounds.empty());
    EXPECT_TRUE(SoundMgr::soundIds.empty());
    content_.addSound("not_shipped", gametest::kShortTone);
    SoundMgr::playSound("not_shipped");
    EXPECT_EQ(audio().getPlayingCount(), 1u);
}

TEST_F(SoundTest, LateFinishOfAnOlderInstanceKeepsTheNewerGuard) {
    SoundMgr::playSound("win");
    // The map holds the id of the instance that owns the guard, which lets a late report be told
    // apart from a current one.
    const int first = SoundMgr::sounds.at(SoundMgr::pathFor("win"));
    // The guard was lifted early (as a lifetime would), and the effect started again.
    SoundMgr::sounds.clear();
    frames(30);
    SoundMgr::playSound("win");
    const int second = SoundMgr::sounds.at(SoundMgr::pathFor("win"));
    ASSERT_NE(first, second);
    // The first began 30 frames earlier, so after 82 frames (1.37 s) it has ended, while the
    // second is at 52 frames (0.87 s) of its 1.25 s.
    frames(50);  // the first ends (1.25 s); the second still plays
    frames(2);
    EXPECT_FALSE(audio().isPlaying(first));
    EXPECT_TRUE(audio().isPlaying(second));
    // The report of the first takes its own id from the list but leaves the guard, which now
    // carries another id. Lifting it by path alone would let a third instance start too soon.
    EXPECT_EQ(SoundMgr::sounds.at(SoundMgr::pathFor("win")), second);
    EXPECT_EQ(SoundMgr::soundIds, std::vector<int>{second});
}

}  // namespace

namespace {

// The sound lifetimes table: its first row's time applies to every effect.
class SoundLifetimeTest : public SoundTest {
protected:
    // Call this before playing anything. Rows get ids from 1 upwards in the order given, and other
    // tables load empty.
    void useLifetimes(std::vector<double> times) {
        engine::ValueList rows;
        int id = 1;
        for (double t : times)
            rows.push_back(
                engine::Value(engine::ValueMap{{"id", id++}, {"name", "any"}, {"time", t}}));
        sys_ = Sys::load([rows](const std::string& name) {
            return name == "sys_soundlifecycles.xml" ? rows : engine::ValueList{};
        });
        Sys::_instance = sys_;
    }
    // Tables exist only if the test called useLifetimes, hence the null check. The global pointer
    // is cleared before the release.
    void TearDown() override {
        if (Sys::_instance == sys_) Sys::_instance = nullptr;
        if (sys_) sys_->release();
        SoundTest::TearDown();
    }
    Sys* sys_ = nullptr;
};

TEST_F(SoundLifetimeTest, EffectPlayingPastTheLifetimeCanStartAgain) {
    // The 5 s of the second row would keep the guard through the whole test; passing depends on
    // the first row being used.
    useLifetimes({0.5, 5.0});
    SoundMgr::playSound("win");  // 1.25 s long
    const int first = SoundMgr::soundIds.at(0);
    frames(15);  // 0.25 s
    SoundMgr::playSound("win");
    EXPECT_EQ(audio().getPlayingCount(), 1u);
    // 33 frames are 0.55 s, past the 0.5 s lifetime but before the end of the tone, so two
    // instances overlap.
    frames(18);  // 0.55 s
    SoundMgr::playSound("win");
    EXPECT_EQ(audio().getPlayingCount(), 2u);
    EXPECT_TRUE(audio().isPlaying(first));
    EXPECT_EQ(SoundMgr::soundIds.size(), 2u);
}

TEST_F(SoundLifetimeTest, EmptyTableLiftsNothingEarly) {
    useLifetimes({});
    SoundMgr::playSound("win");
    const int first = SoundMgr::soundIds.at(0);
    frames(60);  // 1 s of 1.25
    SoundMgr::playSound("win");
    // Without a row there is no lifetime: at 1 s the effect is still guarded, as it would be with
    // no table at all.
    EXPECT_EQ(SoundMgr::soundIds, std::vector<int>{first});
    frames(20);  // ended; reported on the next frame
    frames(2);
    SoundMgr::playSound("win");
    // 82 frames are 1.37 s, so the first has ended and its id has left the list; the new request
    // gets an id of its own.
    ASSERT_EQ(SoundMgr::soundIds.size(), 1u);
    EXPECT_NE(SoundMgr::soundIds[0], first);
}

}  // namespace
