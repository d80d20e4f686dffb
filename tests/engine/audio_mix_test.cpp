// The mix: the soft limiter, the mixer's loops, speeds, buses and pause, the limit on starts
// of one sound, loop starts on the frame clock, and the stepped capture (same run, same bytes).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/audio/SoftLimiter.h"
#include "engine/audio/WavCapture.h"
#include "engine/io/Files.h"
#include "support/FrameImage.h"
#include "support/WavFile.h"

namespace {

using engine::AudioBus;
using engine::AudioEngine;
using engine::AudioMixer;
using engine::PcmClip;
using engine::PlayOptions;
using engine::SoftLimiter;

constexpr int kRate = 44100;
// At 44100 Hz one such frame is 735 sample frames, a whole number, so stepped output needs no
// rounding from frame to frame.
constexpr double kFrame = 1.0 / 60.0;
const std::string kTone = "audio/tone_1250ms_stereo_44100.ogg";   // 55125 frames, peak ~12000
const std::string kLoop = "audio/loop_1000ms_from_250ms.ogg";      // loops back to 0.25 s
const std::string kShort = "audio/tone_500ms_mono_22050.ogg";

std::string fixture(const std::string& name) { return std::string(BW_TEST_FIXTURES) + "/" + name; }

// Interleaved stereo with the same value on both sides. Half a second gives 22050 frames, which is
// 44100 floats.
std::vector<float> sine(float amplitude, float hz, float seconds) {
    std::vector<float> s(std::size_t(seconds * kRate) * 2);
    for (std::size_t i = 0; i < s.size() / 2; ++i) s[2 * i] = s[2 * i + 1] = amplitude * std::sin(6.2831853f * hz * float(i) / kRate);
    return s;
}

// `from` counts floats, not frames, so a caller that skips frames has to double the number.
float peakOf(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(SoftLimiter, QuietPassesLoudStaysUnderTheCeilingAndTheGainRecovers) {
    struct Case {
        const char* name;
        float amplitude;
        float expectPeakAtLeast, expectPeakAtMost;
    };
    // The two untouched cases bracket the input's own amplitude, so the gain must stay at 1. The
    // loud ones only have to end between the knee and the ceiling, which also catches a limiter
    // that turns them down too far.
    const Case cases[] = {
        {"quiet: untouched", 0.3f, 0.3f - 1e-4f, 0.3f + 1e-4f},
        {"at the knee: untouched", SoftLimiter::kKnee * 0.99f, SoftLimiter::kKnee * 0.98f, SoftLimiter::kKnee * 0.99f},
        {"twice full scale", 2.0f, SoftLimiter::kKnee, SoftLimiter::kCeiling},
        {"ten mixed-in effects", 10.0f, SoftLimiter::kKnee, SoftLimiter::kCeiling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftLimiter limiter(kRate);
        std::vector<float> s = sine(c.amplitude, 220, 0.5f);
        // process() takes a count of frames, so the number of floats is halved.
        limiter.process(s.data(), s.size() / 2);
        const float peak = peakOf(s);
        EXPECT_GE(peak, c.expectPeakAtLeast);
        EXPECT_LE(peak, c.expectPeakAtMost + 1e-6f);
    }
    // A lone burst turns the gain down; a second later a quiet signal is back to full level.
    SoftLimiter limiter(kRate);
    std::vector<float> burst = sine(4.0f, 220, 0.05f);
    limiter.process(burst.data(), burst.size() / 2);
    // Bringing a peak of 4 down to full scale takes a gain of 0.25, so a limiter that has done its
    // work is below 0.3.
    EXPECT_LT(limiter.gain(), 0.3f);
    std::vector<float> after = sine(0.3f, 220, 1.0f);
    limiter.process(after.data(), after.size() / 2);
    EXPECT_GT(limiter.gain(), 0.98f);
    // Looks at the last 8820 floats only, which is the final 0.1 s, because the start of the
    // signal is still played while the gain recovers.
    EXPECT_GT(peakOf(after, after.size() - 2 * kRate / 10), 0.29f);
}

// A clip whose frame i holds 100·i on the left and −100·i on the right: under the knee, so
// the mix gives the samples back exactly.
std::shared_ptr<const PcmClip> rampClip(std::size_t frames, std::size_t loopStart) {
    auto clip = std::make_shared<PcmClip>();
    // The values fit 16 bits up to frame 327; 100·328 is 32800, past the maximum of 32767. Longer
    // clips would wrap.
    for (std::size_t i = 0; i < frames; ++i) {
        clip->samples.push_back(int16_t(100 * i));
        clip->samples.push_back(int16_t(-100 * int(i)));
    }
    // The loop start is counted in frames, not in single samples.
    clip->loopStart = loopStart;
    return clip;
}

// The mixer keeps its voices' positions between calls, so successive calls give successive
// stretches of the same sound.
std::vector<int16_t> render(AudioMixer& mixer, std::size_t frames) {
    std::vector<int16_t> out(2 * frames);
    mixer.render(out.data(), frames);
    return out;
}

TEST(AudioMixer, LoopsReturnToTheLoopStartAndOneShotsEnd) {
    AudioMixer mixer(kRate);
    // Both gains are set to 1 because any other bus gain would scale the ramp and the samples
    // could not be compared exactly.
    mixer.setBusGain(AudioBus::Music, 1.0f);
    mixer.setBusGain(AudioBus::Effects, 1.0f);
    PlayOptions music;
    music.loop = true;
    music.bus = AudioBus::Music;
    mixer.start(1, rampClip(100, 40), music);
    const std::vector<int16_t> out = render(mixer, 250);
    for (std::size_t n = 0; n < 250; ++n) {
        // The first pass plays frames 0 to 99, and later ones repeat the 60 frames from 40 on:
        // output 100 reads frame 40, 159 reads 99 and 160 reads 40 again.
        const std::size_t expected = n < 100 ? n : 40 + (n - 100) % 60;
        ASSERT_EQ(out[2 * n], int16_t(100 * expected)) << "frame " << n;
        ASSERT_EQ(out[2 * n + 1], int16_t(-100 * int(expected))) << "frame " << n;
    }
    mixer.stop(1);
    // The clip has a loop start here too, but without the loop option it must end after frame 99.
    mixer.start(2, rampClip(100, 40), PlayOptions{});
    const std::vector<int16_t> once = render(mixer, 150);
    EXPECT_EQ(once[2 * 99], int16_t(9900));
    for (std::size_t n = 100; n < 150; ++n) ASSERT_EQ(once[2 * n], 0) << "frame " << n;
    std::vector<int> ended;
    mixer.takeEnded(ended);
    // Voice 1 was ended by stop() and is not listed; only the voice that ran out by itself is.
    EXPECT_EQ(ended, std::vector<int>{2});
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixer, SpeedBusGainAndPause) {
    AudioMixer mixer(kRate);
    mixer.setBusGain(AudioBus::Effects, 1.0f);
    mixer.setBusGain(AudioBus::Music, 0.5f);
    PlayOptions fast;
    fast.pitch = 2.0f;
    mixer.start(1, rampClip(100, 0), fast);
    std::vector<int16_t> out = render(mixer, 60);
    // At double speed output n reads clip frame 2n, so 100 frames last for 50 and output 50 is
    // already silent.
    for (std::size_t n = 0; n < 50; ++n) ASSERT_EQ(out[2 * n], int16_t(200 * n)) << "frame " << n;
    EXPECT_EQ(out[2 * 50], 0);

    PlayOptions slow;
    slow.pitch = 0.5f;
    mixer.start(2, rampClip(100, 0), slow);
    out = render(mixer, 20);
    // Half-way frames lie between their neighbours.
    for (std::size_t n = 0; n < 9; ++n) ASSERT_NEAR(out[2 * (2 * n + 1)], 100 * n + 50, 1) << "frame " << n;
    // Only about 10 of the voice's 100 frames are used up, so it would otherwise sound on in the
    // next render.
    mixer.stop(2);

    PlayOptions music;
    music.bus = AudioBus::Music;
    music.volume = 0.5f;
    mixer.start(3, rampClip(100, 0), music);
    out = render(mixer, 10);
    // Voice volume and bus gain multiply, 0.5 · 0.5 = 0.25, which makes frame 8 come out as 200.
    EXPECT_NEAR(out[2 * 8], 800 * 0.25, 1);

    mixer.setPaused(true);
    out = render(mixer, 10);
    // Ten frames of two channels, all zero.
    EXPECT_EQ(out, std::vector<int16_t>(20, 0));
    mixer.setPaused(false);
    out = render(mixer, 1);
    // Ten frames were played before the pause, so the next one is frame 10 with 1000 · 0.25 = 250.
    // Had the voice moved on during the pause, it would be 500.
    EXPECT_NEAR(out[0], 1000 * 0.25, 1) << "picks up where it paused";
}

TEST(AudioMixer, ManyLoudVoicesStayBelowFullScale) {
    AudioMixer mixer(kRate);
    auto loud = std::make_shared<PcmClip>();
    for (int i = 0; i < kRate; ++i) {
        const int16_t v = (i / 50) % 2 ? 32767 : -32768;  // a full-scale square
        loud->samples.push_back(v);
        loud->samples.push_back(v);
    }
    // All 24 voices start together and are in step, so their peaks add up fully, the worst case
    // for the limiter.
    for (int id = 0; id < 24; ++id) mixer.start(id, loud, PlayOptions{});
    const std::vector<int16_t> out = render(mixer, std::size_t(kRate));
    int peak = 0;
    // The value is widened to int first because 32768 does not fit into 16 bits.
    for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32767);
    // The lower bound makes sure that the limiter has not simply pushed the mix down to a whisper.
    EXPECT_GT(peak, int(32767 * SoftLimiter::kKnee));
}

// The audio engine is a singleton driven by the Runtime's frames. Tests start on the silent
// output, open another one if they need it, and leave closing and the default bus gains to
// TearDown().
class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().addSearchPath(BW_TEST_FIXTURES);
        audio().open(AudioEngine::Output::Silent);
    }
    void TearDown() override {
        audio().close();
        audio().setBusGain(AudioBus::Music, AudioMixer::kDefaultMusicGain);
        audio().setBusGain(AudioBus::Effects, AudioMixer::kDefaultEffectsGain);
        engine::Files::instance().clearSearchPaths();
        engine::Runtime::destroyInstance();
    }
    static AudioEngine& audio() { return AudioEngine::instance(); }
    // Moves the engine's clock by whole frames whatever the real time is, so 60 frames are one
    // second even if they run in an instant.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Runtime::getInstance()->mainLoop(kFrame);
    }
};

TEST_F(AudioMixTest, AtMostThreeStartsOfOneSoundWithinFiftyMilliseconds) {
    std::vector<int> ids;
    // No frame runs between the five calls, so for the limit they all happen at the same moment.
    for (int i = 0; i < 5; ++i) ids.push_back(audio().play(kShort));
    EXPECT_NE(ids[2], AudioEngine::kInvalidId);
    EXPECT_EQ(ids[3], AudioEngine::kInvalidId);
    EXPECT_EQ(ids[4], AudioEngine::kInvalidId);
    EXPECT_EQ(audio().getPlayingCount(), 3u);
    // Another file is not held back by this one's burst.
    EXPECT_NE(audio().play(kTone), AudioEngine::kInvalidId);
    frames(2);  // 33 ms
    EXPECT_EQ(audio().play(kShort), AudioEngine::kInvalidId);
    frames(1);  // 50 ms
    EXPECT_NE(audio().play(kShort), AudioEngine::kInvalidId);

    // Takes of one effect share a group: three starts of it, whichever files.
    frames(6);
    PlayOptions take;
    take.group = "sound/hit.ogg";
    EXPECT_NE(audio().play(kShort, take), AudioEngine::kInvalidId);
    EXPECT_NE(audio().play(kTone, take), AudioEngine::kInvalidId);
    EXPECT_NE(audio().play(kLoop, take), AudioEngine::kInvalidId);
    // kTone itself was started just once in this group; it is refused because the group has used
    // up its three.
    EXPECT_EQ(audio().play(kTone, take), AudioEngine::kInvalidId);
}

TEST_F(AudioMixTest, LoopWithAnIntroGoesBackToItsLoopStart) {
    engine::OggVorbisInfo info;
    ASSERT_TRUE(engine::readOggVorbisInfo(fixture(kLoop), info));
    // 11025 samples at 44100 Hz are the 0.25 s that the times below count from.
    EXPECT_EQ(info.loopStartSample, 11025);
    ASSERT_TRUE(engine::readOggVorbisInfo(fixture(kTone), info));
    // A file with no intro reports 0, so its loop goes back to the very beginning.
    EXPECT_EQ(info.loopStartSample, 0);

    const int id = audio().play(kLoop, true);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    frames(66);  // 1.1 s: 0.1 s into the second pass, which starts at 0.25 s
    EXPECT_NEAR(audio().getCurrentTime(id), 0.35, 1e-6);
    frames(42);  // 1.8 s: the loop (0.75 s long) has wrapped again
    // Of the 1.8 s the first pass takes 1.0, and the 0.8 left is one loop of 0.75 plus 0.05, which
    // puts the position at 0.25 + 0.05 = 0.30.
    EXPECT_NEAR(audio().getCurrentTime(id), 0.30, 1e-6);
    // A faster speed shortens the pass.
    PlayOptions fast;
    fast.pitch = 1.25f;
    const int quick = audio().play(kTone, fast);
    // The duration is given as heard: 1.25 s of sound at 1.25 times the speed.
    EXPECT_NEAR(audio().getDuration(quick), 1.0, 1e-6);
}

// An unreadable file gives an empty string, so two missing files would compare as equal. The
// caller has already read one of them as a WAV.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The capture of a short scene on the stepped output: a tone, a loop and a burst of effects.
void captureScene(const std::string& path) {
    AudioEngine& audio = AudioEngine::instance();
    audio.open(AudioEngine::Output::Stepped);
    // An ASSERT in a helper leaves only the helper. The test goes on, and its own checks on the
    // file have to catch the failure.
    ASSERT_EQ(audio.getOutputName(), "stepped");
    ASSERT_TRUE(audio.startCapture(path));
    audio.setBusGain(AudioBus::Effects, 1.0f);
    PlayOptions music;
    music.loop = true;
    music.bus = AudioBus::Music;
    audio.play(kLoop, music);
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 10) audio.play(kTone);
        // At 0.5 s six starts are asked for in one frame, of which the start limit lets three
        // through. The level checks in the test end at 0.45 s, before this burst.
        if (frame == 30)
            for (int i = 0; i < 6; ++i) audio.play(kShort);
        engine::Runtime::getInstance()->mainLoop(kFrame);
    }
    ASSERT_TRUE(audio.stopCapture());
    audio.close();
}

TEST_F(AudioMixTest, SteppedCaptureFollowsTheFramesAndRepeatsByteForByte) {
    bwtest::TempDir dir;
    captureScene(dir.file("a.wav"));
    bwtest::WavFile wav;
    ASSERT_TRUE(bwtest::readWav(dir.file("a.wav"), wav));
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.bitsPerSample, 16);
    // 90 frames of 735 are 66150 sample frames, or 1.5 s.
    EXPECT_EQ(wav.frames(), 90u * 735u) << "one frame's step of sound per frame";
    // Before frame 10 only the loop plays (at the music gain); then the tone adds to it.
    auto peakBetween = [&](double from, double to) {
        int peak = 0;
        for (std::size_t i = std::size_t(from * 44100) * 2; i < std::size_t(to * 44100) * 2; ++i)
            peak = std::max(peak, std::abs(int(wav.samples[i])));
        return peak;
    };
    // The tone starts at frame 10, which is 0.167 s, so this window ends just before it.
    const int loopOnly = peakBetween(0.02, 0.16);
    EXPECT_NEAR(loopOnly, 12000 * AudioMixer::kDefaultMusicGain, 800);
    // The tone peaks at about 12000 by itself. Asking for half of that leaves room for the two
    // peaks not falling together.
    EXPECT_GT(peakBetween(0.2, 0.45), loopOnly + 6000);
    const bwtest::PcmLevels levels = bwtest::measure(wav);
    EXPECT_LT(levels.peak, 1.0);
    EXPECT_EQ(levels.longestClippedRun, 0u);

    captureScene(dir.file("b.wav"));
    // Equal bytes need the same mix at the same frames, so anything taken from the real clock or
    // left over from the first scene would show up here.
    EXPECT_EQ(bytesOf(dir.file("a.wav")), bytesOf(dir.file("b.wav")));
}

TEST_F(AudioMixTest, CaptureThatCannotBeWrittenIsRefused) {
    // SetUp() opened the silent output. The next attempt uses an output that can record, so there
    // it is the folder that makes it fail.
    EXPECT_FALSE(audio().startCapture("/tmp/x.wav")) << "the silent output has nothing to record";
    audio().open(AudioEngine::Output::Stepped);
    EXPECT_FALSE(audio().startCapture("/no/such/folder/a.wav"));
    EXPECT_FALSE(audio().isCapturing());
    engine::WavCapture capture;
    EXPECT_FALSE(capture.open("/no/such/folder/b.wav", 44100));
}

// The sound card's path on SDL's dummy driver: the capture records what the device pulled.
TEST_F(AudioMixTest, DeviceCaptureRecordsTheDevicesMix) {
    // The last argument 0 keeps a driver that is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio().open(AudioEngine::Output::Mixer);
    if (audio().getOutputName() != "sdl") GTEST_SKIP() << "no SDL audio driver could be opened";
    bwtest::TempDir dir;
    ASSERT_TRUE(audio().startCapture(dir.file("device.wav")));
    audio().play(kTone);
    const int ended = audio().play(kShort);
    bool done = false;
    audio().setFinishCallback(ended, [&done](int, const std::string&) { done = true; });
    // The device pulls sound in real time, so the loop sleeps between frames. 600 rounds of 5 ms
    // allow at least 3 s for a sound of half a second.
    for (int i = 0; i < 600 && !done; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(audio().stopCapture());
    bwtest::WavFile wav;
    ASSERT_TRUE(bwtest::readWav(dir.file("device.wav"), wav));
    // The effect lasts 0.5 s; asking for 0.4 s leaves some slack for the device's timing.
    EXPECT_GE(wav.frames(), std::size_t(0.4 * 44100));
    EXPECT_GT(bwtest::measure(wav).peak, 0.2);
}

}  // namespace
