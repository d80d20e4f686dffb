// The desktop program end to end: exit codes, screenshots (names, size, content), the
// window and headless paths.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/Program.h"
#include "support/FrameImage.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using bwtest::runBlazewing;
using RunResult = bwtest::ProcessResult;

// Width and height from a PNG's header chunk; zero when the file is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& path) {
    // The 24 bytes are the signature (0 to 7), the chunk's length (8 to 11), its type (12 to 15),
    // the width (16 to 19) and the height (20 to 23). A shorter file fails the read and gives
    // zeros like any other file that is no PNG.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return {0, 0};
    // PNG numbers are stored high byte first: 00 00 05 36 is 5 * 256 + 54 = 1334. Each byte is
    // widened to uint32_t before the shift, as a plain int could be shifted into its sign bit.
    auto be32 = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    return {be32(16), be32(20)};
}

std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    // With the error code a missing folder gives an empty set instead of an exception, so a test
    // that expects no files has to check separately that the folder exists.
    for (const auto& entry : fs::directory_iterator(dir, ec)) names.insert(entry.path().filename().string());
    return names;
}

class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = bwtest::makeTempFolder("bw_host_");
        // A fatal failure here makes the test framework skip the test body, so no test works with
        // an empty path.
        ASSERT_FALSE(dir_.empty());
        // Only the name is set; making the folder is left to the program, which the first
        // screenshot test checks.
        writable_ = (dir_ / "writable").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error code keeps a failed clean-up from throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }
    void expectShots(const fs::path& shots, const std::set<std::string>& names) {
        // The sets must be equal, so a screenshot too many fails just as a missing one does.
        EXPECT_EQ(filesIn(shots), names);
        for (const std::string& name : names) {
            auto [w, h] = pngSize(shots / name);
            EXPECT_EQ(w, 1334u) << name;
            EXPECT_EQ(h, 750u) << name;
        }
    }
    fs::path dir_;
    std::string writable_;
};

struct BadCommandLine {
    std::vector<std::string> args;
    const char* says;
};

// GoogleTest finds this function by its name and the argument's type and shows a failing case as
// [--headless][--frames][0] rather than as raw bytes.
void PrintTo(const BadCommandLine& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << '[' << a << ']';
}

class HostRefuses : public HostProgram, public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(HostRefuses, WithExitCodeTwoAndAMessage) {
    // No writable folder is passed, as a command line of this kind has to be refused before one is
    // needed.
    RunResult r = runBlazewing(GetParam().args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
}

// The cases cover values out of range, a value that is no number, options at the end of the line
// with their value missing, and an unknown option. Texts in single quotes check that the message
// repeats the rejected word itself.
INSTANTIATE_TEST_SUITE_P(
    Table, HostRefuses,
    ::testing::Values(BadCommandLine{{"--headless", "--frames", "0"}, "--frames"},
                      BadCommandLine{{"--headless", "--frames", "-3"}, "'-3'"},
                      BadCommandLine{{"--headless", "--frames", "many"}, "'many'"},
                      BadCommandLine{{"--headless", "--frames"}, "--frames"},
                      BadCommandLine{{"--headless", "--frames", "5", "--screenshot-every", "0"}, "--screenshot-every"},
                      BadCommandLine{{"--headless", "--screenshot-dir"}, "--screenshot-dir"},
                      BadCommandLine{{"--frames", "5", "--windowed"}, "'--windowed'"}));

TEST_F(HostProgram, HelpPrintsUsageAndSucceeds) {
    RunResult r = runBlazewing({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("--screenshot-dir"), std::string::npos) << r.output;
}

TEST_F(HostProgram, HeadlessRunWritesEveryNthFrameIntoANewFolder) {
    // Neither folder exists yet, so the program has to make the parent too.
    fs::path shots = dir_ / "new" / "shots";
    // No interval is given, so the default of 60 applies: 130 frames reach 60 and 120 but not 180.
    RunResult r = runBlazewing({"--headless", "--frames", "130", "--screenshot-dir", shots.string(), "--writable",
                                writable_});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectShots(shots, {"shot-000060.png", "shot-000120.png"});
    EXPECT_TRUE(fs::is_directory(writable_));
}

TEST_F(HostProgram, ScreenshotIntervalAndFrameCountAreHonoured) {
    fs::path shots = dir_ / "shots";
    // This run uses the --name=value form, the others mostly two separate arguments; both have to
    // be understood. Frame 9 is both the last frame and a multiple of 3, so the last frame has to
    // be captured too.
    RunResult r = runBlazewing({"--headless", "--frames=9", "--screenshot-every=3", "--screenshot-dir=" + shots.string(),
                                "--writable=" + writable_});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectShots(shots, {"shot-000003.png", "shot-000006.png", "shot-000009.png"});

    // Fewer frames than the interval: no screenshot at all.
    fs::path none = dir_ / "none";
    r = runBlazewing({"--headless", "--frames", "59", "--screenshot-dir", none.string(), "--writable", writable_});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::is_directory(none));
    EXPECT_TRUE(filesIn(none).empty());
}

TEST_F(HostProgram, EngineDemoDrawsSomething) {
    fs::path shots = dir_ / "demo";
    RunResult r = runBlazewing({"--headless", "--engine-demo", "--frames", "2", "--screenshot-every", "2",
                                "--screenshot-dir", shots.string(), "--writable", writable_});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectShots(shots, {"shot-000002.png"});
    bwtest::FrameImage image = bwtest::FrameImage::load((shots / "shot-000002.png").string());
    ASSERT_FALSE(image.empty());
    // The corner pixel stands for the background. A frame has 1334 * 750 = 1000500 pixels, so the
    // limit of 1000 asks for about one in a thousand to differ.
    engine::Color4B corner = image.pixel(0, 0);
    int different = image.count([&corner](const engine::Color4B& c) { return !(c == corner); });
    EXPECT_GT(different, 1000) << "the demo frame is one flat colour";
}

TEST_F(HostProgram, ActorDemoShowsHeroesArtifactsAndShots) {
    fs::path shots = dir_ / "actors";
    RunResult r = runBlazewing({"--headless", "--actor-demo", "--frames", "600", "--screenshot-dir", shots.string(),
                                "--screenshot-every", "300", "--writable", writable_});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectShots(shots, {"shot-000300.png", "shot-000600.png"});
    for (const char* name : {"shot-000300.png", "shot-000600.png"}) {
        SCOPED_TRACE(name);
        bwtest::FrameImage image = bwtest::FrameImage::load((shots / name).string());
        // The column ranges below are fixed pixel positions, so they hold only for a frame of this
        // size.
        ASSERT_EQ(image.width, 1334);
        ASSERT_EQ(image.height, 750);
        const engine::Color4B sky = image.pixel(0, 0);
        // Counts the pixels unlike the sky over the full height, from column x0 up to but not
        // including x1. The top left corner has to stay free of actors, or its colour would no
        // longer be the sky's.
        auto drawnIn = [&image, &sky](int x0, int x1) {
            int n = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = x0; x < x1; ++x)
                    if (!(image.pixel(x, y) == sky)) ++n;
            return n;
        };
        // The three ranges do not overlap, so heroes cannot make up for missing artifacts or
        // shots. Here 170 columns of 750 pixels are 127500, of which 5000 is about 4 percent.
        // Moving the actors in the demo means moving these ranges.
        EXPECT_GT(drawnIn(220, 390), 5000) << "no heroes at their posts";
        EXPECT_GT(drawnIn(120, 215), 1000) << "no artifacts behind them";
        EXPECT_GT(drawnIn(480, 740), 300) << "no shots between heroes and monsters";
    }
}

TEST_F(HostProgram, WindowRunUnderTheDummyDriverCapturesTheWindow) {
    fs::path shots = dir_ / "window";
    // SDL's dummy drivers need no screen or sound device, so the window path runs on a build
    // machine. The missing "running headless" shows that the program did not fall back.
    RunResult r = runBlazewing({"--frames", "10", "--screenshot-every", "5", "--screenshot-dir", shots.string(),
                                "--writable", writable_},
                               {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("running headless"), std::string::npos) << r.output;
    expectShots(shots, {"shot-000005.png", "shot-000010.png"});
}

TEST_F(HostProgram, FallsBackToHeadlessWhenNoWindowCanBeOpened) {
    fs::path shots = dir_ / "fallback";
    // SDL knows no driver of this name, so video cannot start, while sound keeps the dummy driver.
    // The run still has to succeed, but must say that it changed over.
    RunResult r = runBlazewing({"--frames", "4", "--screenshot-every", "2", "--screenshot-dir", shots.string(),
                                "--writable", writable_},
                               {"SDL_VIDEODRIVER=no-such-driver", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
    expectShots(shots, {"shot-000002.png", "shot-000004.png"});
}

TEST_F(HostProgram, ScreenshotFolderThatCannotBeMadeFails) {
    // A plain file as the parent stops the folder from being made even for a user with full
    // rights. The expected code is 1, as for a failure while running, not the 2 of a bad command
    // line.
    fs::path file = dir_ / "a-file";
    std::ofstream(file) << "x";
    RunResult r = runBlazewing({"--headless", "--frames", "2", "--screenshot-dir", (file / "shots").string(),
                                "--writable", writable_});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("screenshot folder"), std::string::npos) << r.output;
}

TEST(HostDefaults, ScreenshotNamesAndWritableFolder) {
    // The number is padded to at least six digits, so names sort by frame up to 999999; a longer
    // number is kept whole.
    EXPECT_EQ(host::screenshotName(60), "shot-000060.png");
    EXPECT_EQ(host::screenshotName(1), "shot-000001.png");
    EXPECT_EQ(host::screenshotName(1234567), "shot-1234567.png");

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may make the pointer from getenv invalid. After that
    // oldXdg only tells whether the variable was set.
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(host::defaultWritableDir(), "/data/home/blazewing/");
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // With HOME unset or empty there is no expected path to compare with, so the check is left
    // out.
    if (home && *home) {
        std::string h = home;
        // HOME may already end in a slash, and the expected path must not have two.
        if (h.back() != '/') h += '/';
        EXPECT_EQ(host::defaultWritableDir(), h + ".local/share/blazewing/");
    }
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_FALSE(host::defaultContentDir().empty());
}

}  // namespace
