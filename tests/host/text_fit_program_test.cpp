// "blazewing --check-text-fit": the shipped content fits on every screen and window of the
// pilot's roads (exit 0); a content copy with a planted overflow (the online-rewards title four
// times as long) or a planted overlap (two countdown digits on each other) is reported with the
// window and the node, and exits 1; a bad command line exits 2.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ProcessRunner.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TextFitProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/bw_textfit_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The built content with one layout replaced by `edit` of its text.
    fs::path contentWith(const std::string& layout, const std::string& from,
                         const std::string& to) {
        // Folders made anew, files linked to the built ones.
        const fs::path copy = dir_ / "content";
        const fs::path built = fs::absolute(BW_CONTENT_DIR);
        std::error_code ec;
        fs::create_directories(copy, ec);
        for (auto it = fs::recursive_directory_iterator(built, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path to = copy / fs::relative(it->path(), built);
            if (it->is_directory())
                fs::create_directories(to, ec);
            else
                fs::create_symlink(it->path(), to, ec);
        }
        const fs::path file = copy / layout;
        std::string text = readFile(fs::path(BW_CONTENT_DIR) / layout);
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << text;
        return copy;
    }
    fs::path dir_;
};

TEST_F(TextFitProgram, TheShippedContentFitsEverywhereOnTheRoads) {
    const bwtest::ProcessResult r = bwtest::runBlazewing({"--check-text-fit"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(" screens and windows, 0 faults\n"), std::string::npos) << r.output;
    // Both roads were played: many screens and windows.
    const std::size_t at = r.output.find("text fit: ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GE(std::atoi(r.output.c_str() + at + 10), 40) << r.output;
}

#ifndef BW_SANITIZED_BUILD
TEST_F(TextFitProgram, AnOverflowingTitleIsReportedWithItsWindowAndNode) {
    const std::string title = "Online rewards";
    const fs::path content =
        contentWith("blazewingUI/ActPopOnlineAward.csb", "\"" + title + "\"",
                    "\"" + title + " " + title + " " + title + " " + title + "\"");
    const bwtest::ProcessResult r =
        bwtest::runBlazewing({"--check-text-fit", "--content", content.string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("text fit: window ActPopOnlineAward "
                            "ActPopOnlineAward/Scene/title/txt_title outside its "
                            "parent ("),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find(" 0 faults"), std::string::npos) << r.output;
}

TEST_F(TextFitProgram, TwoTextsOnEachOtherAreReportedAsAnOverlap) {
    // The first minutes digit moved onto the colon.
    const fs::path content = contentWith("blazewingUI/ActPopOnlineAward.csb",
                                         "\"position\": [-50, 0]", "\"position\": [0, 0]");
    const bwtest::ProcessResult r =
        bwtest::runBlazewing({"--check-text-fit", "--content=" + content.string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("ActPopOnlineAward/Scene/Node/txt_time1 overlaps "
                            "ActPopOnlineAward/Scene/Node/txt_colon"),
              std::string::npos)
        << r.output;
}
#endif

TEST_F(TextFitProgram, ABadCommandLineExitsTwo) {
    EXPECT_EQ(bwtest::runBlazewing({"--check-text-fit", "--frames", "3"}).exitCode, 2);
    EXPECT_EQ(bwtest::runBlazewing({"--check-text-fit", "--content", (dir_ / "missing").string()})
                  .exitCode,
              2);
}

}  // namespace
