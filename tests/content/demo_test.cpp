// The engine showcase run headless by the desktop program: it writes its screenshots, they
// show a busy, animated picture, and the locked hero card is drawn grey beside a coloured one.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/FrameImage.h"
#include "support/ProcessRunner.h"

namespace fs = std::filesystem;

namespace {

// Runs the real program once as a child process and judges it by the pictures it leaves on disk.
// The suite set-up starts the run and keeps its folder, exit code and output in static members;
// the tests then load frames 30 and 60 from that folder, so they depend on the set-up but not on
// each other. The size test asserts the exit code, while the other two stop at an empty picture.
int runProgram(const std::string& arguments, std::string& output) {
    const bwtest::ProcessResult r =
        bwtest::runShell(bwtest::shellQuoted(BW_BLAZEWING_EXE) + " " + arguments + " 2>&1");
    // Appends, so the caller clears the string first; stderr is in it too, because of 2>&1.
    output.append(r.output);
    return r.exitCode;
}

class EngineDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() / ("bw-demo-" + std::to_string(::getpid())));
        // A folder left by an earlier process with the same id could hold old pictures that hide a
        // run which wrote none.
        fs::remove_all(*dir_);
        // Sixty frames with a shot at each thirtieth give the two files the tests ask for. The
        // writable folder lies inside dir_, so one removal clears both.
        std::string args = "--headless --engine-demo --frames 60 --screenshot-every 30 --screenshot-dir '" +
                           dir_->string() + "' --writable '" + (*dir_ / "writable").string() + "'";
        output_.clear();
        exitCode_ = runProgram(args, output_);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        dir_ = nullptr;
    }
    static bwtest::FrameImage shot(int frame) {
        char name[32];
        std::snprintf(name, sizeof name, "shot-%06d.png", frame);
        return bwtest::FrameImage::load((*dir_ / name).string());
    }

    static fs::path* dir_;
    static int exitCode_;
    static std::string output_;
};

fs::path* EngineDemo::dir_ = nullptr;
int EngineDemo::exitCode_ = -1;
std::string EngineDemo::output_;

// Neighbouring channels may differ by up to 12, so (100, 110, 120) passes although red and blue
// are 20 apart.
bool greyish(const engine::Color4B& c) {
    return std::abs(int(c.r) - int(c.g)) <= 12 && std::abs(int(c.g) - int(c.b)) <= 12;
}

TEST_F(EngineDemo, WritesBothScreenshotsAtTheDesignSize) {
    ASSERT_EQ(exitCode_, 0) << output_;
    for (int frame : {30, 60}) {
        bwtest::FrameImage img = shot(frame);
        ASSERT_FALSE(img.empty()) << "frame " << frame;
        EXPECT_EQ(img.width, 1334);
        EXPECT_EQ(img.height, 750);
    }
}

TEST_F(EngineDemo, ShowsABusyPictureThatMoves) {
    bwtest::FrameImage a = shot(30), b = shot(60);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    std::set<uint32_t> colours;
    int changed = 0;
    for (int y = 0; y < a.height; y += 3)
        for (int x = 0; x < a.width; x += 3) {
            engine::Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            // The differences of the three channels are summed: 10 in each gives 30 and does not
            // count, while 11, 10 and 10 does.
            if (std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 30)
                ++changed;
        }
    EXPECT_GT(colours.size(), 2000u) << "the showcase looks flat";
    // Scrolling layers, ships, shots and particles move between the two shots.
    EXPECT_GT(changed, 5000);
}

TEST_F(EngineDemo, LockedCardIsGreyAndTheOtherIsColoured) {
    bwtest::FrameImage img = shot(60);
    ASSERT_FALSE(img.empty());
    // Inner parts of the two hero cards (design centres (130, 130) and (360, 130); the lock
    // in the grey card's corner is left out).
    auto scan = [&](float x0, float x1, int& grey, int& coloured) {
        grey = coloured = 0;
        for (float y = 80; y < 170; y += 2)
            for (float x = x0; x < x1; x += 2) {
                engine::Color4B c = img.at(x, y);
                // A pixel can count as neither: (50, 200, 50) is not grey, yet its red and blue
                // are equal.
                if (greyish(c)) ++grey;
                else if (std::abs(int(c.r) - int(c.b)) > 60) ++coloured;
            }
    };
    int greyLeft, colouredLeft, greyRight, colouredRight;
    scan(50, 200, greyLeft, colouredLeft);
    scan(280, 420, greyRight, colouredRight);
    EXPECT_GT(colouredLeft, greyLeft) << "the normal card should keep its colours";
    EXPECT_EQ(colouredRight, 0) << "the locked card should be drawn through the grey program";
    // The right card is sampled at 70 columns by 45 rows, 3150 points, so about a third must be
    // grey.
    EXPECT_GT(greyRight, 1000);
}

}  // namespace
