// tools/balance.sh on one level with --campaign: a row per difficulty in balance.csv, flown by
// the hero the campaign brought there, the Markdown report and the chart, each level's recording
// beside them, which replays to the same checkpoints; and the campaign's own report.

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
                             shellQuoted(out) + " --levels 1001 --frames 9000 --campaign",
                         output);
    ASSERT_EQ(code, 0) << output;

    const std::vector<std::string> rows = linesOf(readFile(out + "/balance.csv"));
    ASSERT_EQ(rows.size(), 3u) << readFile(out + "/balance.csv");
    EXPECT_EQ(
        rows[0],
        "level,name,difficulty,hero,hero_level,result,won_clean,won_revived,clear_seconds,"
        "damage_taken,shots,hits,hit_ratio,stars,revives,frames,recording");
    // The tutorial plays 1001 on normal before the campaign: hero 1 at the enemy level flies it.
    // On hard the campaign arrives with the tutorial's hero 2, some levels up.
    EXPECT_EQ(rows[1].rfind("1001,Coastline,normal,1,1,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("1001,Coastline,hard,2,", 0), 0u) << rows[2];
    for (const std::string& row : {rows[1], rows[2]}) {
        const bool won = row.find(",won,1,0,") != std::string::npos ||
                         row.find(",won,0,1,") != std::string::npos;
        const bool finished = won || row.find(",lost,0,0,") != std::string::npos ||
                              row.find(",timeout,0,0,") != std::string::npos;
        EXPECT_TRUE(finished) << row;
    }
    const std::string report = readFile(out + "/balance.md");
    EXPECT_NE(report.find("Profile fixture"), std::string::npos);
    EXPECT_NE(report.find("| 1001 | Coastline | hard |"), std::string::npos) << report;
    EXPECT_EQ(readFile(out + "/balance.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

    // The campaign: one row per level it played, each won, in the order played.
    const std::vector<std::string> played = linesOf(readFile(out + "/campaign.csv"));
    ASSERT_GE(played.size(), 3u) << output;
    EXPECT_EQ(played[0],
              "level,name,difficulty,battles_until_won,losses,hero,hero_level_on_arrival,"
              "hero_level_when_won,stars,damage,gold,gems,experience");
    for (std::size_t i = 1; i < played.size(); ++i) {
        std::vector<std::string> cells;
        std::istringstream row(played[i]);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 13u) << played[i];
        EXPECT_FALSE(cells[3].empty()) << "not won: " << played[i];
    }
    const std::string campaign = readFile(out + "/campaign.md");
    EXPECT_NE(campaign.find("Result: "), std::string::npos) << campaign;
    EXPECT_NE(campaign.find(" losses (exit 0)"), std::string::npos) << campaign;
    EXPECT_EQ(readFile(out + "/campaign.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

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
