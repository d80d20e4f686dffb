// The desktop program's game options: seed, autoplay, log copy and developer file, their
// errors, and a headless run of the real game.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "host/Options.h"
#include "support/ProcessRunner.h"

namespace {

using host::ParsedOptions;

// Puts the program's name in front, since the parser expects a main-style argument list. The
// vector is taken by value, so the caller's list keeps its own first element.
ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "blazewing");
    return host::parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(GameOptionsTest, ReadsTheGameOptions) {
    ParsedOptions p = parse({"--seed", "42", "--autoplay", "--log=/tmp/x.log", "--debug-cfg"});
    ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
    ASSERT_TRUE(p.options.seed.has_value());
    EXPECT_EQ(*p.options.seed, 42u);
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_EQ(p.options.logFile, "/tmp/x.log");
    EXPECT_TRUE(p.options.debugConfig);

    // Without the option the seed is absent, which is not the same as a seed of 0.
    ParsedOptions none = parse({});
    EXPECT_FALSE(none.options.seed.has_value());
    EXPECT_FALSE(none.options.autoplay);
    EXPECT_TRUE(none.options.logFile.empty());
    EXPECT_FALSE(none.options.debugConfig);

    // Both ends of the range are valid: 0, and 4294967295, the largest 32-bit unsigned number.
    EXPECT_EQ(*parse({"--seed=0"}).options.seed, 0u);
    EXPECT_EQ(*parse({"--seed", "4294967295"}).options.seed, 4294967295u);
}

TEST(GameOptionsTest, RefusesBadValues) {
    // Covers a missing or empty value, a sign, one past the 32-bit limit, trailing letters and
    // hexadecimal. The two switches take no value, and a shortened name such as --sed is unknown,
    // not an abbreviation.
    const std::vector<std::vector<const char*>> bad = {
        {"--seed"},  {"--seed", "-1"},   {"--seed", "4294967296"}, {"--seed", "12x"},
        {"--seed="}, {"--seed", "0x10"}, {"--autoplay=1"},         {"--debug-cfg=yes"},
        {"--log"},   {"--log="},         {"--sed", "1"},
    };
    for (const auto& args : bad) {
        ParsedOptions p = parse(args);
        EXPECT_EQ(p.status, ParsedOptions::Status::Error) << args[0];
        EXPECT_FALSE(p.message.empty());
    }
    EXPECT_NE(host::usage("blazewing").find("--seed N"), std::string::npos);
}

using bwtest::runBlazewing;
using RunResult = bwtest::ProcessResult;

// A file that cannot be opened gives an empty string, so the search in the caller fails and no
// separate check is needed.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Three outcomes are told apart: 0 for success, 2 for a command line that is refused, with the
// option named in the output, and 1 for a run that fails after its options were accepted.
TEST(GameProgramTest, ExitCodes) {
    gametest::TempDir dir("program");
    EXPECT_EQ(runBlazewing({"--help"}).exitCode, 0);
    RunResult unknown = runBlazewing({"--no-such-option"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("--no-such-option"), std::string::npos);
    RunResult badSeed = runBlazewing({"--seed", "many"});
    EXPECT_EQ(badSeed.exitCode, 2);
    EXPECT_NE(badSeed.output.find("--seed"), std::string::npos);
    // A log file that cannot be written is a failure of the run.
    RunResult badLog = runBlazewing({"--headless", "--frames", "2", "--writable", dir.str() + "w",
                                     "--log", dir.str() + "missing/dir/run.log"});
    EXPECT_EQ(badLog.exitCode, 1);
}

TEST(GameProgramTest, HeadlessRunShowsTheGameAndLogsItsSeed) {
    gametest::TempDir dir("program");
    const std::string log = dir.str() + "run.log";
    RunResult run = runBlazewing({"--headless", "--frames", "300", "--writable", dir.str() + "W",
                                  "--screenshot-dir", dir.str() + "S", "--seed", "4242",
                                  "--autoplay", "--debug-cfg", "--log", log});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The undefined-behaviour sanitizer prints this phrase and by default lets the program go on,
    // so the exit code alone would not reveal such a report.
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    const std::string copy = readFile(log);
    // The line break is part of the search, so a longer number that begins with 4242 does not
    // match.
    EXPECT_NE(copy.find("seed 4242\n"), std::string::npos) << copy;
    // The names carry the frame number padded to six digits; 300 is the last frame of this run.
    for (const char* shot : {"shot-000060.png", "shot-000300.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.str() + "S/" + shot)) << shot;

    // Without a seed one comes from the clock, and is logged all the same.
    RunResult unseeded =
        runBlazewing({"--headless", "--frames", "2", "--writable", dir.str() + "W"});
    EXPECT_EQ(unseeded.exitCode, 0);
    EXPECT_NE(unseeded.output.find("seed "), std::string::npos) << unseeded.output;
}

}  // namespace
