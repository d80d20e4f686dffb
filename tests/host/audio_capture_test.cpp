// --audio-capture on a headless battle: the busiest mix stays below full scale, is not
// silent, and the same command writes the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FrameImage.h"
#include "support/ProcessRunner.h"
#include "support/WavFile.h"

namespace fs = std::filesystem;

namespace {

// The first battle's waves with the pilot on a veteran's profile: the heaviest wave (six
// fighters) and the boss with their shots, hits, blasts and pick-ups over the battle music.
// The sanitizer builds record the first fight only.
#ifdef BW_SANITIZED_BUILD
constexpr const char* kFrames = "900";
#else
constexpr const char* kFrames = "3000";
#endif

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bwtest::ProcessResult captureBattle(const fs::path& here) {
    fs::create_directories(here / "W");
    fs::copy_file(fs::path(BW_TEST_FIXTURES) / "profiles/veteran/user.xml", here / "W" / "user.xml");
    return bwtest::runBlazewing({"--headless", "--autoplay", "--battle", "1001", "--seed", "1", "--clock",
                                 "1767225600", "--frames", kFrames, "--writable", "W", "--audio-capture", "A.wav"},
                                bwtest::headlessDrivers(), here.string());
}

TEST(AudioCapture, BusyBattleStaysBelowFullScaleAndRepeatsByteForByte) {
    bwtest::TempDir dir;
    const fs::path first = fs::path(dir.path()) / "first", second = fs::path(dir.path()) / "second";
    const bwtest::ProcessResult a = captureBattle(first);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    bwtest::WavFile wav;
    ASSERT_TRUE(bwtest::readWav((first / "A.wav").string(), wav));
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.bitsPerSample, 16);
    // A frame's step of sound for every frame run.
    EXPECT_EQ(wav.frames(), std::size_t(std::stoi(kFrames)) * 735);
    const bwtest::PcmLevels levels = bwtest::measure(wav);
    EXPECT_LT(levels.peak, 1.0);
    EXPECT_LT(levels.longestClippedRun, 4u);
    EXPECT_GT(levels.rms, 0.01);

    const bwtest::ProcessResult b = captureBattle(second);
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_TRUE(readFile(first / "A.wav") == readFile(second / "A.wav")) << "the two captures differ";
}

TEST(AudioCapture, AFileThatCannotBeWrittenStopsTheRunWithOneLine) {
    const bwtest::ProcessResult r =
        bwtest::runBlazewing({"--headless", "--frames", "5", "--audio-capture", "/no/such/folder/A.wav"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the capture /no/such/folder/A.wav (open: No such file or directory)"),
              std::string::npos)
        << r.output;
}

}  // namespace
