// The audio engine: play positions on the frame clock, finish callbacks on the game thread,
// looping, pause and resume, stop, failures, lengths read from Ogg Vorbis headers, and the
// sound-card output on the dummy driver.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/io/Files.h"

namespace {

using engine::AudioEngine;
using engine::Runtime;

// With the silent output that SetUp() opens, sound time advances only when frames() runs
// Runtime::mainLoop with a step of kFrame, so expected positions are whole multiples of that step.
// frames() also keeps the counter and the in-frame flag that the callback from recordFinish()
// copies into finishes_, which is how a test learns when and where an end was delivered.
// recordFinish() needs the id from play() and has to run before the frame that delivers the end.
// The mixer test is the exception: its sound runs in real time, and frames only deliver the
// report.
constexpr double kFrame = 1.0 / 60.0;
const std::string kShort = "audio/tone_500ms_mono_22050.ogg";   // 11025 samples at 22050 Hz
const std::string kLong = "audio/tone_1250ms_stereo_44100.ogg";  // 55125 samples at 44100 Hz

// Gives a full path for calls that read a file directly; play() gets the bare name and relies on
// the search path added in SetUp().
std::string fixture(const std::string& name) { return std::string(BW_TEST_FIXTURES) + "/" + name; }

struct Finish {
    int id;
    std::string path;
    // Taken inside the callback, so comparing it with the test's own thread id shows which thread
    // delivered the report.
    std::thread::id thread;
    int frame;     // the frame (counted by the test) during which it was delivered
    bool inFrame;  // delivered from inside Runtime::mainLoop
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().addSearchPath(BW_TEST_FIXTURES);
        audio().open(AudioEngine::Output::Silent);
    }
    void TearDown() override {
        // Callbacks from recordFinish() hold a pointer to this fixture, so the sounds are ended
        // before the fixture goes away; close() drops them without calling back.
        audio().close();
        engine::Files::instance().clearSearchPaths();
        Runtime::destroyInstance();
    }

    static AudioEngine& audio() { return AudioEngine::instance(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Raised before the loop runs, so a callback delivered in the very first frame records
            // 1, not 0.
            ++frame_;
            inFrame_ = true;
            Runtime::getInstance()->mainLoop(kFrame);
            inFrame_ = false;
        }
    }

    void recordFinish(int id) {
        audio().setFinishCallback(id, [this](int finishedId, const std::string& path) {
            // Appends instead of overwriting, so a sound reported twice shows up as a second
            // entry.
            finishes_.push_back({finishedId, path, std::this_thread::get_id(), frame_, inFrame_});
        });
    }

    int frame_ = 0;
    bool inFrame_ = false;
    std::vector<Finish> finishes_;
};

TEST_F(AudioTest, LengthsComeFromTheOggVorbisHeaders) {
    struct Case {
        std::string file;
        int channels;
        uint32_t rate;
        int64_t samples;
    };
    const Case cases[] = {
        {kShort, 1, 22050, 11025},
        {kLong, 2, 44100, 55125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::OggVorbisInfo info;
        ASSERT_TRUE(engine::readOggVorbisInfo(fixture(c.file), info));
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.totalSamples, c.samples);
        int id = audio().play(c.file);
        ASSERT_NE(id, AudioEngine::kInvalidId);
        // 11025 / 22050 gives 0.5 s and 55125 / 44100 gives 1.25 s; the cast keeps the division in
        // floating point.
        EXPECT_DOUBLE_EQ(audio().getDuration(id), double(c.samples) / c.rate);
    }
}

TEST_F(AudioTest, DamagedOrForeignFilesHaveNoLength) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::Files::instance().readBytes(fixture(kShort), bytes));
    engine::OggVorbisInfo info;
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> noMagic = bytes;
    noMagic[0] = 'X';
    // The page header takes 28 bytes when its segment table has one entry, so 40 bytes leave only
    // the start of the first packet.
    std::vector<uint8_t> headOnly(bytes.begin(), bytes.begin() + 40);
    std::vector<uint8_t> notVorbis = bytes;
    // Byte 26 of an Ogg page holds the number of segment table entries. The packet starts at 27
    // plus that number, and one packet type byte precedes the codec name, hence 28 plus the count:
    // offset 29 for a single entry.
    notVorbis[28 + notVorbis[26]] = 'X';  // first letter of "vorbis"
    const std::string text = "this is not a sound file at all, just some text";
    const Case cases[] = {
        {"no capture pattern", noMagic},
        {"cut after the first page header", headOnly},
        {"another codec", notVorbis},
        {"plain text", std::vector<uint8_t>(text.begin(), text.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole buffer is passed for both byte ranges, so each case is rejected for its
        // content alone.
        EXPECT_FALSE(engine::parseOggVorbisInfo(c.data.data(), c.data.size(), c.data.data(), c.data.size(), info));
    }
}

TEST_F(AudioTest, PositionFollowsTheFrameClock) {
    int id = audio().play(kLong, false, 1.0f);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    EXPECT_DOUBLE_EQ(audio().getCurrentTime(id), 0.0);
    for (int k = 1; k <= 60; ++k) {
        frames(1);
        // A tolerance is needed because a sum of k rounded steps need not equal the single product
        // k * kFrame bit for bit.
        ASSERT_NEAR(audio().getCurrentTime(id), k * kFrame, 1e-9) << "after frame " << k;
    }
}

TEST_F(AudioTest, FinishIsReportedOnceAfterTheLengthOnTheGameThreadDuringAFrame) {
    int id = audio().play(kShort);
    recordFinish(id);
    // 0.5 s is exactly 30 frames: the sound ends in frame 30 and is reported in frame 31.
    frames(30);
    EXPECT_TRUE(finishes_.empty());
    // The sound already counts as ended while its report is still pending, so isPlaying() turns
    // false one frame before the callback.
    EXPECT_FALSE(audio().isPlaying(id));
    frames(1);
    ASSERT_EQ(finishes_.size(), 1u);
    EXPECT_EQ(finishes_[0].id, id);
    EXPECT_EQ(finishes_[0].path, kShort);
    EXPECT_EQ(finishes_[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(finishes_[0].inFrame);
    EXPECT_EQ(finishes_[0].frame, 31);
    // Two more seconds of frames would expose a repeated report or a position that runs on past
    // the length.
    frames(120);
    EXPECT_EQ(finishes_.size(), 1u);
    EXPECT_DOUBLE_EQ(audio().getCurrentTime(id), 0.5);
}

TEST_F(AudioTest, NotFinishedOneFrameBeforeTheLength) {
    int id = audio().play(kLong);
    recordFinish(id);
    frames(74);  // 1.2333 s of 1.25 s
    EXPECT_TRUE(audio().isPlaying(id));
    EXPECT_NEAR(audio().getCurrentTime(id), 74 * kFrame, 1e-9);
    frames(1);  // 75 frames are exactly 1.25 s: it ends now and is reported next frame
    EXPECT_TRUE(finishes_.empty());
    EXPECT_FALSE(audio().isPlaying(id));
    frames(1);
    EXPECT_EQ(finishes_.size(), 1u);
}

TEST_F(AudioTest, LoopingSoundNeverFinishesAndItsPositionWraps) {
    int id = audio().play(kShort, true);
    recordFinish(id);
    frames(40);
    // 40 frames are 0.6667 s, so one pass of 0.5 s has wrapped and 0.1667 s remains.
    EXPECT_NEAR(audio().getCurrentTime(id), 40 * kFrame - 0.5, 1e-9);
    // Ten more seconds are 20 further passes; a report at any wrap would land in finishes_.
    frames(600);
    EXPECT_TRUE(finishes_.empty());
    EXPECT_TRUE(audio().isPlaying(id));
    double t = audio().getCurrentTime(id);
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 0.5);
}

TEST_F(AudioTest, PauseAllFreezesPositionsUntilResume) {
    int a = audio().play(kLong);
    int b = audio().play(kShort, true);
    recordFinish(a);
    frames(10);
    audio().pauseAll();
    EXPECT_TRUE(audio().isPaused());
    frames(200);  // far past the length of either
    EXPECT_NEAR(audio().getCurrentTime(a), 10 * kFrame, 1e-9);
    EXPECT_NEAR(audio().getCurrentTime(b), 10 * kFrame, 1e-9);
    EXPECT_TRUE(audio().isPlaying(a));
    EXPECT_TRUE(finishes_.empty());
    audio().resumeAll();
    frames(10);
    EXPECT_NEAR(audio().getCurrentTime(a), 20 * kFrame, 1e-9);
    // 10 frames before the pause, 10 after it and these 55 make 75; the 200 paused frames count
    // for nothing. The single frame after them delivers the report.
    frames(55);  // 75 frames of play in all = 1.25 s
    frames(1);
    EXPECT_EQ(finishes_.size(), 1u);
}

TEST_F(AudioTest, TheHostThreadMayPauseAndResume) {
    int id = audio().play(kLong);
    frames(6);
    // join() completes the pause before the next frame starts; without it the number of frames
    // played would depend on thread timing.
    std::thread([] { audio().pauseAll(); }).join();
    frames(30);
    EXPECT_NEAR(audio().getCurrentTime(id), 6 * kFrame, 1e-9);
    std::thread([] { audio().resumeAll(); }).join();
    frames(6);
    EXPECT_NEAR(audio().getCurrentTime(id), 12 * kFrame, 1e-9);
}

TEST_F(AudioTest, SoundStartedWhilePausedWaitsForResume) {
    // The pause holds for the engine as a whole, so it also catches a sound that did not exist
    // when it was set.
    audio().pauseAll();
    int id = audio().play(kShort);
    frames(10);
    EXPECT_DOUBLE_EQ(audio().getCurrentTime(id), 0.0);
    audio().resumeAll();
    frames(3);
    EXPECT_NEAR(audio().getCurrentTime(id), 3 * kFrame, 1e-9);
}

TEST_F(AudioTest, StoppedSoundKeepsItsPositionAndReportsItsEndOnce) {
    int id = audio().play(kLong);
    recordFinish(id);
    frames(12);
    audio().stop(id);
    EXPECT_FALSE(audio().isPlaying(id));
    EXPECT_TRUE(finishes_.empty());  // not inside stop(): on the next frame
    frames(1);
    ASSERT_EQ(finishes_.size(), 1u);
    EXPECT_EQ(finishes_[0].id, id);
    EXPECT_EQ(finishes_[0].path, kLong);
    EXPECT_TRUE(finishes_[0].inFrame);
    frames(100);
    EXPECT_NEAR(audio().getCurrentTime(id), 12 * kFrame, 1e-9);
    // Stopping a sound whose end was already reported must not queue a second report.
    audio().stop(id);
    frames(1);
    EXPECT_EQ(finishes_.size(), 1u);
}

TEST_F(AudioTest, FilesThatCannotPlayGiveTheInvalidId) {
    const std::string junk = ::testing::TempDir() + "not_a_sound.ogg";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before play() opens it.
    std::ofstream(junk) << "plain text, not Ogg Vorbis";
    // junk exists but has the wrong content, and "audio" is the directory that holds the fixtures,
    // so finding a path is not enough to play it.
    const std::string cases[] = {"sound/missing.ogg", "", junk, "audio"};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(audio().play(path), AudioEngine::kInvalidId);
    }
    EXPECT_EQ(audio().getPlayingCount(), 0u);
    // The invalid id is harmless everywhere.
    audio().stop(AudioEngine::kInvalidId);
    audio().setVolume(AudioEngine::kInvalidId, 0.5f);
    bool called = false;
    audio().setFinishCallback(AudioEngine::kInvalidId, [&](int, const std::string&) { called = true; });
    frames(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(audio().getCurrentTime(AudioEngine::kInvalidId), AudioEngine::kTimeUnknown);
}

TEST_F(AudioTest, EachPlayGetsItsOwnIdAndClock) {
    int first = audio().play(kShort);
    frames(6);
    int second = audio().play(kShort);
    ASSERT_NE(first, AudioEngine::kInvalidId);
    ASSERT_NE(second, AudioEngine::kInvalidId);
    EXPECT_NE(first, second);
    frames(6);
    EXPECT_NEAR(audio().getCurrentTime(first), 12 * kFrame, 1e-9);
    EXPECT_NEAR(audio().getCurrentTime(second), 6 * kFrame, 1e-9);
    EXPECT_EQ(audio().getPlayingCount(), 2u);
}

TEST_F(AudioTest, VolumeIsKeptPerSoundWithinZeroToOne) {
    int id = audio().play(kLong, true, 0.25f);
    EXPECT_FLOAT_EQ(audio().getVolume(id), 0.25f);
    // Each pair is the value given and the value kept: 1.5 is cut to 1 and -0.2 is raised to 0,
    // while both limits pass unchanged.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (auto [given, kept] : cases) {
        audio().setVolume(id, given);
        EXPECT_FLOAT_EQ(audio().getVolume(id), kept) << given;
    }
}

TEST_F(AudioTest, FinishCallbackCanStartTheNextSound) {
    int first = audio().play(kShort);
    int next = AudioEngine::kInvalidId;
    // play() is called here while the engine is still delivering callbacks, so delivery has to
    // cope with a new sound being added. next is captured by reference and outlives the frames
    // that run the callback.
    audio().setFinishCallback(first, [&](int, const std::string&) { next = audio().play(kShort); });
    frames(31);
    ASSERT_NE(next, AudioEngine::kInvalidId);
    EXPECT_TRUE(audio().isPlaying(next));
}

TEST_F(AudioTest, CloseEndsSoundsWithoutCallbacks) {
    int id = audio().play(kShort);
    recordFinish(id);
    audio().close();
    // Twice the length of the sound, so an end that survived close() would have been reported by
    // now.
    frames(60);
    EXPECT_TRUE(finishes_.empty());
    EXPECT_FALSE(audio().isPlaying(id));
    // Playing again opens the silent output by itself.
    EXPECT_NE(audio().play(kShort), AudioEngine::kInvalidId);
    EXPECT_TRUE(audio().isSilent());
}

TEST_F(AudioTest, DeviceThatCannotOpenFallsBackToSilent) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv(), which may invalidate the text getenv() points to; afterwards the
    // pointer only tells whether the variable was set.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    audio().open(AudioEngine::Output::Device);
    // Restored right after open() so that later tests see the original environment; a variable
    // that was unset is removed, not left empty.
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(audio().isSilent());
    EXPECT_EQ(audio().getOutputName(), "silent");
    int id = audio().play(kShort);
    EXPECT_NE(id, AudioEngine::kInvalidId);
    frames(3);
    EXPECT_NEAR(audio().getCurrentTime(id), 3 * kFrame, 1e-9);
}

// A headless run asks for the device and gets the game clock, not SDL's real-time dummy.
TEST_F(AudioTest, DeviceOnTheDummyDriverPlaysSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio().open(AudioEngine::Output::Device);
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(audio().isSilent());
    int id = audio().play(kShort);
    recordFinish(id);
    frames(31);
    ASSERT_EQ(finishes_.size(), 1u);
    EXPECT_EQ(finishes_[0].frame, 31);
}

// The mixer through SDL's dummy driver, which consumes sound in real time.
TEST_F(AudioTest, MixerOutputPlaysAndReportsTheEnd) {
    // The last argument 0 keeps a driver already chosen in the environment; dummy is only the
    // default.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio().open(AudioEngine::Output::Mixer);
    if (audio().isSilent()) GTEST_SKIP() << "no SDL audio driver could be opened";
    EXPECT_EQ(audio().getOutputName(), "sdl");
    int id = audio().play(kShort, false, 0.5f);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    // Decoded at the device rate: the same length within a few samples.
    EXPECT_NEAR(audio().getDuration(id), 0.5, 0.002);
    // Runs beside the short sound to show that the end of one leaves the other playing.
    int looping = audio().play(kLong, true);
    ASSERT_NE(looping, AudioEngine::kInvalidId);
    recordFinish(id);
    // A wall-clock limit, since the mixer does not follow kFrame; it keeps the loop from running
    // forever if the end never arrives.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (finishes_.empty() && std::chrono::steady_clock::now() < until) {
        // The mixer plays without frames, but the callback is delivered on the game thread, so the
        // loop must keep running them.
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    ASSERT_EQ(finishes_.size(), 1u);
    EXPECT_EQ(finishes_[0].id, id);
    EXPECT_EQ(finishes_[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(audio().isPlaying(looping));
    audio().stop(looping);
    EXPECT_FALSE(audio().isPlaying(looping));
}

}  // namespace
