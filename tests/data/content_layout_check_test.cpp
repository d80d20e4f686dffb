// The content checker on layout files that no table names: a garbage, self-including,
// deeply nested or over-nesting "blazewingUI/loading.csb" (and friends) is reported by the
// program's --check-content with exit status 1, and the check itself survives any depth.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "support/ProcessRunner.h"

namespace {

namespace fs = std::filesystem;

// A copy of the built content whose "blazewingUI" folder is real (its files are links), so
// that its layouts can be replaced.
class LayoutContentCopy {
  public:
    // The top-level entries become links, except "blazewingUI", which has to be a real folder. A
    // linked one would let write() change the built content. Its files are linked one by one and
    // replaced when a test needs it.
    LayoutContentCopy() {
        const fs::path built = BW_CONTENT_DIR;
        for (const auto& entry : fs::directory_iterator(built)) {
            if (entry.path().filename() == "blazewingUI") continue;
            fs::create_symlink(entry.path(), dir_.path() / entry.path().filename());
        }
        fs::create_directories(dir_.path() / "blazewingUI");
        for (const auto& entry : fs::directory_iterator(built / "blazewingUI"))
            fs::create_symlink(entry.path(), dir_.path() / "blazewingUI" / entry.path().filename());
    }
    void write(const std::string& name, const std::string& text) const {
        const fs::path path = dir_.path() / "blazewingUI" / name;
        // The entry may be a link, and opening it for writing would follow it and overwrite the
        // built file. Removing it first drops the link alone; a name that does not exist yet is no
        // error.
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string str() const { return dir_.str(); }

  private:
    datatest::ScratchDir dir_;
};

// Runs the program's check of `folder`; returns its exit status and what it printed.
int checkWithProgram(const std::string& folder, std::string& output) {
    const bwtest::ProcessResult r = bwtest::runShell(std::string(BW_BLAZEWING_EXE) +
                                                     " --check-content " + folder + " 2>/dev/null");
    // Appends to `output`, so the callers pass an empty string for each run.
    output.append(r.output);
    return r.exitCode;
}

// Builds a layout whose root holds one file node for each name. Two names give two nodes with a
// comma between them, and an empty list gives "children": [], a valid layout that includes
// nothing.
std::string layoutNesting(const std::vector<std::string>& files) {
    std::string children;
    for (const std::string& f : files)
        children += std::string(children.empty() ? "" : ",") + R"({"kind": "file", "file": ")" + f +
                    R"("})";
    return R"({"root": {"kind": "node", "children": [)" + children + "]}}";
}

TEST(ContentLayoutCheck, EachBadLayoutIsNamedWithItsProblem) {
    // Each turn of the first loop opens an array and a node, and each turn of the second closes
    // them again. With one turn the text would be {"root": {"kind": "node", "children": [{"kind":
    // "node", "children": []}]}}. Both loops need the same count, or the text would fail as broken
    // JSON before its depth matters.
    std::string deep = R"({"root": {"kind": "node", "children": )";
    for (int i = 0; i < 1000000; ++i) deep += R"([{"kind": "node", "children": )";
    deep += "[]";
    for (int i = 0; i < 1000000; ++i) deep += "}]";
    deep += "}}";

    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // below blazewingUI/
        std::vector<std::string> lines;                          // exactly what is printed
    } cases[] = {
        {"garbage",
         {{"loading.csb", "\x89PNG not a layout"}},
         {"blazewingUI/loading.csb: -: layout cannot be parsed (Layout "
          "\"blazewingUI/loading.csb\": "
          "not "
          "valid JSON at offset 0: Invalid value.)"}},
        {"no root node",
         {{"loading.csb", R"({"version": 1})"}},
         {"blazewingUI/loading.csb: -: layout cannot be parsed (Layout "
          "\"blazewingUI/loading.csb\": "
          "no "
          "\"root\" node)"}},
        {"including itself",
         {{"loading.csb", layoutNesting({"loading.csb"})}},
         {"blazewingUI/loading.csb: -: layout includes itself: blazewingUI/loading.csb -> "
          "blazewingUI/loading.csb"}},
        {"including itself through another file",
         {{"loading.csb", layoutNesting({"loop_b.csb"})},
          {"loop_b.csb", layoutNesting({"loading.csb"})}},
         {"blazewingUI/loading.csb: -: layout includes itself: blazewingUI/loading.csb -> "
          "blazewingUI/loop_b.csb -> blazewingUI/loading.csb",
          "blazewingUI/loop_b.csb: -: layout includes itself: blazewingUI/loop_b.csb -> "
          "blazewingUI/loading.csb -> blazewingUI/loop_b.csb"}},
        {"nested a million levels",
         {{"loading.csb", deep}},
         {"blazewingUI/loading.csb: -: layout nested deeper than 256 levels"}},
        {"including a missing file",
         {{"loading.csb", layoutNesting({"gone.csb"})}},
         {"blazewingUI/loading.csb: -: layout nests gone.csb, which is missing"}},
        {"a file no table names",
         {{"spare.csb", "{"}},
         {"blazewingUI/spare.csb: -: layout cannot be parsed (Layout \"blazewingUI/spare.csb\": "
          "not "
          "valid JSON at offset 1: Missing a name for object member.)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so a loop_b.csb or spare.csb from one case cannot add lines to
        // the next.
        LayoutContentCopy copy;
        for (const auto& [name, text] : c.files) copy.write(name, text);
        std::string output;
        EXPECT_EQ(checkWithProgram(copy.str(), output), 1);
        std::string expected;
        for (const std::string& line : c.lines) expected += line + "\n";
        // The whole output is compared, so the order counts as well: in the loop of two files the
        // line for loading.csb comes before the one for loop_b.csb. Both files are reported, each
        // with the loop as seen from itself.
        EXPECT_EQ(output, expected);
    }
}

TEST(ContentLayoutCheck, FilesNestedDeeperThanTheLoaderBuildsAreReported) {
    LayoutContentCopy copy;
    // chain_0 -> chain_1 -> ... -> chain_33: 34 files, one more level than the loader builds.
    for (int i = 0; i <= 33; ++i) {
        // The last file, chain_33, gets an empty list and so ends the chain without a missing
        // file, which would be a problem of another kind.
        const std::vector<std::string> next =
            i < 33 ? std::vector<std::string>{"chain_" + std::to_string(i + 1) + ".csb"}
                   : std::vector<std::string>{};
        copy.write("chain_" + std::to_string(i) + ".csb", layoutNesting(next));
    }
    std::string output;
    EXPECT_EQ(checkWithProgram(copy.str(), output), 1);
    // Only the first two files start chains longer than 32; each is reported once.
    EXPECT_EQ(output.rfind("blazewingUI/chain_0.csb: -: layout nests files deeper than 32 levels: "
                           "blazewingUI/chain_0.csb -> blazewingUI/chain_1.csb -> ",
                           0),
              0u)
        << output;
    // The line break in front ties the match to the start of a line. The name chain_1.csb also
    // stands inside the first line, as the second link of its chain.
    EXPECT_NE(
        output.find("\nblazewingUI/chain_1.csb: -: layout nests files deeper than 32 levels: "),
        std::string::npos)
        << output;
    // The chain from chain_0 has 34 files and the one from chain_1 has 33, both over the limit.
    // The one from chain_2 has exactly 32 and is allowed, so two lines are all there may be.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
}

}  // namespace
