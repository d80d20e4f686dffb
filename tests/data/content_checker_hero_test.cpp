// The content checker on the hero screen and the preparation and purchase windows: each planted
// fault is reported on a line naming the file, the node and the problem.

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

// Pairs single edits of the hero screen and its windows with the exact line the checker must
// report for each. The edits remove files, rename nodes or ranges, or take a tag away, and the
// shared helper applies each to its own mirror, so one fault cannot hide another.
TEST(ContentCheckerHero, EachPlantedFaultIsReportedOnItsOwnLine) {
    // Cutting out the tag entry together with its comma keeps the JSON valid; the expected line
    // shows that an absent tag is treated like 0.
    const std::vector<PlantedFault> cases = {
        {[](auto& c) { c.remove("blazewingUI/RoleView.csb"); },
         "blazewingUI/RoleView.csb: -: missing layout"},
        {[](auto& c) { c.edit("blazewingUI/RoleView.csb", replaceAll("\"tag\": 14,", "")); },
         "blazewingUI/RoleView.csb: fight_btn: tutorial target needs a tag other than 0"},
        {[](auto& c) { c.edit("blazewingUI/RoleView.csb", rename("Scene", "RoleView")); },
         "blazewingUI/RoleView.csb: -: root is not named \"Scene\""},
        {[](auto& c) {
             // Ranges are matched by the same "name" text as nodes, so rename can take one away.
             c.edit("blazewingUI/PopRoleView_skillPart.csb", rename("disappear", "leave"));
         },
         "blazewingUI/PopRoleView_skillPart.csb: disappear: range is missing or empty"},
        {[](auto& c) {
             // Only the first match is renamed, so the first Tl_def_arrow in the file has to be
             // the one below proBase_3.
             c.edit("blazewingUI/PopRoleView_rolePart.csb", rename("Tl_def_arrow", "Tl_dfs_arrow"));
         },
         "blazewingUI/PopRoleView_rolePart.csb: proBase_3/Tl_def_arrow: node is missing"},
        {[](auto& c) {
             c.edit("blazewingUI/PopBuyFightTools.csb", rename("font_buy", "font_pay"));
         },
         "blazewingUI/PopBuyFightTools.csb: btn_buy/font_buy: node is missing"},
        {[](auto& c) { c.remove("blazewingUI/unLockComponent.csb"); },
         "blazewingUI/unLockComponent.csb: -: missing layout"},
        {[](auto& c) { c.remove("ui/skill/skill_204.png"); },
         "data/sys_skills.xml: 204: picture ui/skill/skill_204.png is missing"},
        {[](auto& c) { c.remove("blazewingUI/PopOpenWeapon/weaponPic3.png"); },
         "hero screen: 3: picture blazewingUI/PopOpenWeapon/weaponPic3.png is missing"},
    };
    expectEachFaultReported(cases);
}

}  // namespace
