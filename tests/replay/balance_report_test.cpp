// tools/balance.sh on one level: a row per difficulty in balance.csv, the Markdown report and
// the chart, and each level's recording beside them, which replays to the same checkpoints.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "support/ProcessRunner.h"

namespace {

using bwtest::shellQuoted;

int run(const std::string& command, std::string& output) {
    const bwtest::ProcessResult r = bwtest::runShell(command + " 2>&1");
    output.append(r.output);
    return r.exitCode;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(BalanceReportTest, OneLevelOnBothDifficulties) {
#ifdef BW_SANITIZED_BUILD
    GTEST_SKIP() << "two whole battles: the plain build only";
#endif
    gametest::TempDir dir("balance");
    const std::string out = dir.str() + "report";
    std::string output;
    const int code = run("env BLAZEWING=" + shellQuoted(BW_BLAZEWING_EXE) +
                             " BW_CONTENT=" + shellQuoted(BW_CONTENT_DIR) + " " +
                             shellQuoted(std::string(BW_SOURCE_DIR) + "/tools/balance.sh") + " " +
                             shellQuoted(out) + " --levels 1001 --frames 9000",
                         output);
    ASSERT_EQ(code, 0) << output;

    const std::vector<std::string> rows = linesOf(readFile(out + "/balance.csv"));
    ASSERT_EQ(rows.size(), 3u) << readFile(out + "/balance.csv");
    EXPECT_EQ(
        rows[0],
        "level,name,difficulty,hero_level,result,clear_seconds,damage_taken,shots,hits,hit_ratio,"
        "stars,revives,frames,recording");
    EXPECT_EQ(rows[1].rfind("1001,Coastline,normal,1,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("1001,Coastline,hard,1,", 0), 0u) << rows[2];
    for (const std::string& row : {rows[1], rows[2]}) {
        const bool finished = row.find(",won,") != std::string::npos ||
                              row.find(",lost,") != std::string::npos ||
                              row.find(",timeout,") != std::string::npos;
        EXPECT_TRUE(finished) << row;
    }
    const std::string report = readFile(out + "/balance.md");
    EXPECT_NE(report.find("Profile fixture"), std::string::npos);
    EXPECT_NE(report.find("| 1001 | Coastline | hard |"), std::string::npos) << report;
    EXPECT_EQ(readFile(out + "/balance.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

    std::string replayed;
    const int verified =
        run("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + shellQuoted(BW_BLAZEWING_EXE) +
                " --headless --verify --replay " + shellQuoted(out + "/1001-hard.rec") +
                " --writable " + shellQuoted(dir.str() + "again"),
            replayed);
    EXPECT_EQ(verified, 0) << replayed;
    EXPECT_NE(replayed.find("replay ok: "), std::string::npos) << replayed;
}

}  // namespace
