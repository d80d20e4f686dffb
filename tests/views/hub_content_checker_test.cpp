// The content checker on the main hub: each planted fault in the hub's layouts, pictures and
// sounds is reported on a line naming the file, the node and the problem, and the shipped
// content has none.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/MirroredContent.h"

namespace {

using datatest::expectEachFaultReported;
using datatest::MirroredContent;
using datatest::PlantedFault;
using datatest::rename;
using datatest::replaceAll;

// Runs the content checker over a mirrored copy of the shipped content and reads the lines it
// prints. The first test accepts no line that mentions MainView or starts with "hub:"; the second
// damages a copy in one way per case and looks for the exact line that damage must cause. Faults
// are planted through the copy's remove() and edit(), so the shipped files stay as they are.
TEST(ContentCheckerHub, TheShippedHubHasNoProblem) {
    MirroredContent copy;
    int status = -1;
    const std::vector<std::string> lines = copy.check(status);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("MainView"), std::string::npos) << line;
    // rfind with position 0 matches at the start of the line alone, so "hub:" further along a line
    // doesn't count.
    for (const std::string& line : lines) EXPECT_NE(line.rfind("hub:", 0), 0u) << line;
}

TEST(ContentCheckerHub, EachPlantedFaultIsReportedOnItsOwnLine) {
    // Each entry pairs one fault with its line in the form file, node, problem; "-" stands where
    // no single node is to blame. For a renamed node the line gives the name that was looked for,
    // not the new one.
    const std::vector<PlantedFault> cases = {
        {[](auto& c) { c.remove("blazewingUI/MainView.csb"); },
         "blazewingUI/MainView.csb: -: missing layout"},
        {[](auto& c) { c.edit("blazewingUI/MainView.csb", rename("btn_enter", "btn_go")); },
         "blazewingUI/MainView.csb: btn_enter: node is missing"},
        {[](auto& c) { c.edit("blazewingUI/MainView.csb", rename("topIcoin9", "topIcoinX")); },
         "blazewingUI/MainView.csb: topIcoin9: node is missing"},
        {[](auto& c) { c.edit("blazewingUI/MainView.csb", rename("Scene", "Root")); },
         "blazewingUI/MainView.csb: Scene/qiaoYiGift_btn: node is missing (no Scene)"},
        {[](auto& c) {
             // The quotes keep the replacement to the exact name "open", so longer names that
             // contain it stay untouched.
             c.edit("blazewingUI/MainView.csb",
                    replaceAll("\"name\": \"open\"", "\"name\": \"opening\""));
         },
         "blazewingUI/MainView.csb: open: timeline range is missing or empty"},
        {[](auto& c) {
             // The node keeps its name and changes its kind, which tells this fault apart from a
             // missing node.
             c.edit("blazewingUI/TopGiftIcoin.csb",
                    replaceAll("\"kind\": \"button\"", "\"kind\": \"sprite\""));
         },
         "blazewingUI/TopGiftIcoin.csb: btn: node is of the wrong kind"},
        {[](auto& c) { c.remove("blazewingUI/Ani_goldBomb.csb"); },
         "blazewingUI/Ani_goldBomb.csb: -: missing layout"},
        {[](auto& c) {
             // The effect's layout and its nodes stay whole; what goes is the named range that is
             // played.
             c.edit("res/daoju/daoju_2_qianghua.csb",
                    replaceAll("\"name\": \"start\"", "\"name\": \"begin\""));
         },
         "res/daoju/daoju_2_qianghua.csb: start: timeline range is missing or empty"},
        {[](auto& c) { c.remove("blazewingUI/TopGiftIcoin/topGift_title_24.png"); },
         "hub: 24: picture blazewingUI/TopGiftIcoin/topGift_title_24.png is missing"},
        {[](auto& c) { c.remove("sound/selHero.ogg"); },
         "hub: -: sound sound/selHero.ogg is missing"},
    };
    expectEachFaultReported(cases);
}

}  // namespace
