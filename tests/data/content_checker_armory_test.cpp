// The content checker on the artifact and badge screens: each planted fault is reported on a
// line naming the file, the node or record and the problem; the shipped content has none.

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

// Runs the content checker on an untouched mirror, then on one mirror for each planted fault, and
// reads the lines it reports. The first test searches those lines only for words of the artifact
// and badge screens, so a problem elsewhere in the content does not fail it, and it leaves the
// status uncompared. The second hands a table of edits and expected lines to the shared helper,
// which plants, checks and compares.
TEST(ContentCheckerArmory, TheShippedContentHasNoArmoryProblems) {
    MirroredContent copy;
    int status = -1;
    const std::vector<std::string> lines = copy.check(status);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("PopWeapon"), std::string::npos) << line;
        EXPECT_EQ(line.find("PopBadge"), std::string::npos) << line;
        // The search is case-sensitive: this one catches lines such as "badge screen: 4: ...",
        // which do not name the PopBadge layout.
        EXPECT_EQ(line.find("badge"), std::string::npos) << line;
    }
}

TEST(ContentCheckerArmory, EachPlantedFaultIsReportedOnItsOwnLine) {
    const std::vector<PlantedFault> cases = {
        {[](auto& c) { c.remove("blazewingUI/PopWeapon.csb"); },
         "blazewingUI/PopWeapon.csb: -: missing layout"},
        {[](auto& c) { c.edit("blazewingUI/PopWeapon.csb", rename("txt_equLevel", "txt_lv")); },
         "blazewingUI/PopWeapon.csb: roleBase/txt_equLevel: node is missing"},
        {[](auto& c) { c.edit("blazewingUI/PopWeapon.csb", rename("Scene", "Root")); },
         "blazewingUI/PopWeapon.csb: -: layout root is not named \"Scene\""},
        {[](auto& c) { c.edit("blazewingUI/PopBadge.csb", rename("HuiZhan_shine", "shine")); },
         "blazewingUI/PopBadge.csb: btn_1/HuiZhan_shine: node is missing"},
        {[](auto& c) { c.edit("blazewingUI/PopBadge.csb", rename("add_btn", "buy_btn")); },
         "blazewingUI/PopBadge.csb: buy_btn: would hide the second-weapon window's tutorial "
         "target"},
        {[](auto& c) {
             c.edit("blazewingUI/PopBadge.csb", replaceAll("\"tag\": 403", "\"tag\": 0"));
         },
         "blazewingUI/PopBadge.csb: unlock_btn: tutorial target has no tag"},
        {[](auto& c) { c.edit("blazewingUI/Chips_res.csb", rename("goldNum", "epNum")); },
         "blazewingUI/Chips_res.csb: res_chips/goldNum: node is missing"},
        {[](auto& c) { c.remove("blazewingUI/proRole_4.csb"); },
         "badge screen: 4: animation blazewingUI/proRole_4.csb is missing"},
        {[](auto& c) {
             // The key tags are part of the pattern, so keys that merely contain lv stay as they
             // are.
             c.edit("zifu/zifu.plist", replaceAll("<key>lv</key>", "<key>level</key>"));
         },
         "zifu/zifu.plist: lv: text is missing (the badge levels need it)"},
        {[](auto& c) {
             // The value before heroId is matched too, which confines the edit to places where 234
             // is followed by hero 2. Tabs and newlines must match the file, or replaceAll records
             // a failure and changes nothing.
             c.edit("data/sys_wenzhangs.xml",
                    replaceAll(
                        "<integer>234</integer>\n\t\t<key>heroId</key>\n\t\t<integer>2</integer>",
                        "<integer>234</integer><key>heroId</key><integer>9</integer>"));
         },
         "data/sys_wenzhangs.xml: 2: no badge node for group 3 level 4"},
        {[](auto& c) { c.remove("sound/light_Runes.ogg"); },
         "armory: -: sound sound/light_Runes.ogg is missing"},
    };
    expectEachFaultReported(cases);
}

}  // namespace
