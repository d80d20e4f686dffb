// The built music and effects as a player hears them: full-length stereo themes that loop
// after their intro without a seam, short cues, the takes of the frequent effects, and a
// size that suits a download.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/io/Files.h"
#include "support/FrameImage.h"
#include "support/WavFile.h"

namespace {

using engine::AudioEngine;

const std::string kRoot = BW_CONTENT_DIR;

std::string soundFile(const std::string& name) { return kRoot + "/sound/" + name + ".ogg"; }

const std::vector<std::string> kThemes = {"bgm_main", "bgm_battle", "bgm_bossbattle"};
const std::vector<std::string> kShortLoops = {"fail-loop", "resurrection-loop"};

engine::OggVorbisInfo infoOf(const std::string& name) {
    engine::OggVorbisInfo info;
    EXPECT_TRUE(engine::readOggVorbisInfo(soundFile(name), info)) << name;
    return info;
}

TEST(Music, ThemesAreFullLengthStereoTracksThatLoopAfterTheirIntro) {
    for (const std::string& name : kThemes) {
        SCOPED_TRACE(name);
        const engine::OggVorbisInfo info = infoOf(name);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.sampleRate, 44100u);
        EXPECT_GE(info.durationSeconds(), 60.0);
        EXPECT_LE(info.durationSeconds(), 120.0);
        // An intro of a few bars, then the loop: most of the track.
        EXPECT_GT(info.loopStartSeconds(), 2.0);
        EXPECT_LT(info.loopStartSeconds(), info.durationSeconds() / 4);
    }
    // The windows' cues are short; the defeat and revive ones loop from their start.
    for (const std::string& name : kShortLoops) {
        SCOPED_TRACE(name);
        const engine::OggVorbisInfo info = infoOf(name);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.sampleRate, 44100u);
        EXPECT_GE(info.durationSeconds(), 4.0);
        EXPECT_LE(info.durationSeconds(), 20.0);
        EXPECT_EQ(info.loopStartSample, 0);
    }
    const engine::OggVorbisInfo win = infoOf("win");
    EXPECT_EQ(win.channels, 2);
    EXPECT_GE(win.durationSeconds(), 2.0);
    EXPECT_LE(win.durationSeconds(), 6.0);
}

TEST(Music, AllMusicTogetherFitsInThreeMegabytes) {
    std::uintmax_t total = 0;
    for (const auto* list : {&kThemes, &kShortLoops})
        for (const std::string& name : *list) total += std::filesystem::file_size(soundFile(name));
    EXPECT_LE(total, 3u * 1000 * 1000);
}

TEST(Music, FrequentEffectsShipThreeDifferentTakes) {
    std::vector<std::string> names = {"common_button", "common_backbutton", "dropProps", "gitProps"};
    for (int n = 1; n <= 5; ++n) {
        names.push_back("bullet_hit_" + std::to_string(n));
        names.push_back("sfxfect_" + std::to_string(n));
        names.push_back("hit_effect_" + std::to_string(n) + "sfx");
    }
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string one = bytes(soundFile(name)), two = bytes(soundFile(name + "_take2")),
                          three = bytes(soundFile(name + "_take3"));
        ASSERT_FALSE(two.empty());
        ASSERT_FALSE(three.empty());
        EXPECT_NE(one, two);
        EXPECT_NE(two, three);
        EXPECT_EQ(infoOf(name + "_take2").channels, 2);
    }
}

// Plays each loop through its join on the stepped output and records it. At the music's
// gain the mix stays under the limiter's knee, so the recording holds the samples as decoded.
class MusicLoop : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().clearSearchPaths();
        engine::Files::instance().setResourceRoot(kRoot);
    }
    void TearDown() override {
        AudioEngine::instance().close();
        engine::Files::instance().setResourceRoot("");
        engine::Runtime::destroyInstance();
    }
};

TEST_F(MusicLoop, EachLoopJoinsWithoutASeamAndGoesOnFromItsLoopStart) {
    std::vector<std::string> loops = {"bgm_battle", "fail-loop"};
#ifndef BW_SANITIZED_BUILD
    loops = {"bgm_main", "bgm_battle", "bgm_bossbattle", "fail-loop", "resurrection-loop"};
#endif
    AudioEngine& audio = AudioEngine::instance();
    for (const std::string& name : loops) {
        SCOPED_TRACE(name);
        const engine::OggVorbisInfo info = infoOf(name);
        bwtest::TempDir dir;
        audio.open(AudioEngine::Output::Stepped);
        ASSERT_TRUE(audio.startCapture(dir.file("loop.wav")));
        engine::PlayOptions options;
        options.loop = true;
        options.bus = engine::AudioBus::Music;
        ASSERT_NE(audio.play("sound/" + name + ".ogg", options), AudioEngine::kInvalidId);
        const int frames = int((info.durationSeconds() + 0.3) * 60) + 1;
        for (int i = 0; i < frames; ++i) engine::Runtime::getInstance()->mainLoop(1.0 / 60);
        ASSERT_TRUE(audio.stopCapture());
        audio.close();

        bwtest::WavFile wav;
        ASSERT_TRUE(bwtest::readWav(dir.file("loop.wav"), wav));
        const std::size_t join = std::size_t(info.totalSamples), loopStart = std::size_t(info.loopStartSample);
        ASSERT_GT(wav.frames(), join + 4410);
        auto step = [&](std::size_t frame) {  // the larger change of the two channels into `frame`
            int d = 0;
            for (int c = 0; c < 2; ++c) d = std::max(d, std::abs(wav.samples[2 * frame + c] - wav.samples[2 * frame - 2 + c]));
            return d;
        };
        int around = 0;
        for (std::size_t f = join - 256; f < join + 256; ++f)
            if (f != join) around = std::max(around, step(f));
        EXPECT_LE(step(join), around * 3 / 2 + 33) << "the step across the join, against the steps around it ("
                                                   << around << ")";
        // After the join the track goes on from its loop start, sample for sample.
        for (std::size_t k = 0; k < 4410 * 2; ++k)
            ASSERT_EQ(wav.samples[2 * join + k], wav.samples[2 * loopStart + k]) << "sample " << k << " after the join";
    }
}

}  // namespace
