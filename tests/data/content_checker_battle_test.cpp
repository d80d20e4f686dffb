// The content checker on the battle screen's own content: each planted fault in the HUD
// layout, the animations, the pick-up effects, the particle trails, the landscape and the
// battle's sounds is reported on a line naming the file, the node or record and the problem.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "data/DataFixture.h"
#include "data/MirroredContent.h"
#include "engine/base/Log.h"

namespace {

using datatest::expectEachFaultReported;
using datatest::MirroredContent;
using datatest::PlantedFault;
using datatest::rename;
using datatest::replaceAll;

// Checks the untouched mirror first: no lines and status 0 show that the links themselves cause no
// report, so a line seen in a planted case comes from its edit. The second test pairs edits of the
// battle content with the line each must produce and leaves the planting and comparing to the
// shared helper. Both start from the built content, so a real problem in it fails the first test.
TEST(ContentCheckerBattle, TheMirroredBuiltContentPasses) {
    MirroredContent copy;
    int status = -1;
    EXPECT_EQ(copy.check(status), std::vector<std::string>{});
    // The check call above fills status, so this comparison has to come after it.
    EXPECT_EQ(status, 0);
}

TEST(ContentCheckerBattle, EachPlantedFaultIsReportedOnItsOwnLine) {
    const std::string hud = "blazewingUI/fightUIScene.csb";
    // The lambdas hold hud by reference, so they must run before this test returns, as they do. An
    // expected text must equal a whole output line, so its prefix matters: a missing HUD layout is
    // reported with its folder, a missing HUD node without it. Since rename changes the first
    // match alone, the rect_3 case relies on the first rect_3 in the file being below skill1_btn.
    const std::vector<PlantedFault> cases = {
        {[&](auto& c) { c.remove(hud); }, "blazewingUI/fightUIScene.csb: -: missing layout"},
        {[&](auto& c) { c.edit(hud, [](std::string& t) { t = "{ not json"; }); },
         "blazewingUI/fightUIScene.csb: -: layout cannot be parsed"},
        {[&](auto& c) { c.edit(hud, rename("skill2_btn", "skill_2")); },
         "fightUIScene.csb: Com_operatieBtn/skill2_btn: node is missing"},
        {[&](auto& c) { c.edit(hud, rename("stop_btn", "pause")); },
         "fightUIScene.csb: stop_btn: node is missing"},
        {[&](auto& c) { c.edit(hud, rename("titleBase", "base")); },
         "fightUIScene.csb: Com_heroHpTitle/titleBase: node is missing"},
        {[&](auto& c) { c.edit(hud, rename("rect_3", "rect_4")); },
         "fightUIScene.csb: Com_operatieBtn/skill1_btn/rect_3: node is missing"},
        {[&](auto& c) {
             // Each loading bar in the file turns into a node, so further lines may appear; the
             // helper asks only that the expected one is among them.
             c.edit(hud, replaceAll("\"kind\": \"loadingBar\"", "\"kind\": \"node\""));
         },
         "fightUIScene.csb: Com_operatieBtn/bigSkill_btn/maskTitle: is a plain node, not a loading "
         "bar"},
        {[&](auto& c) { c.edit(hud, replaceAll("\"kind\": \"text\"", "\"kind\": \"label\"")); },
         "fightUIScene.csb: Com_operatieBtn/bigSkill_btn/txt_cnt: is a plain node, not a text"},
        {[](auto& c) { c.remove("blazewingUI/Ani_HeroSkill_4.csb"); },
         "blazewingUI/Ani_HeroSkill_4.csb: -: missing layout"},
        {[](auto& c) {
             c.edit("blazewingUI/Ani_warning.csb", [](std::string& t) {
                 // Valid JSON with a root but no frames, so the case gets past parsing and reaches
                 // the check for frames.
                 t = R"({"root": {"kind": "node", "name": "Ani_warning"}})";
             });
         },
         "blazewingUI/Ani_warning.csb: -: animation has no frames"},
        {[](auto& c) { c.edit("res/daoju/daoju_3_hong.csb", replaceAll("\"attack\"", "\"hit\"")); },
         "res/daoju/daoju_3_hong.csb: -: no frame event attack where it plays"},
        {[](auto& c) { c.edit("res/daoju/daoju_2_qianghua.csb", rename("root", "loop")); },
         "res/daoju/daoju_2_qianghua.csb: -: layout has no range root"},
        {[](auto& c) { c.remove("res/daoju/daoju_lizi/dju_lan.plist"); },
         "res/daoju/daoju_lizi/dju_lan.plist: -: missing particle file"},
        {[](auto& c) { c.edit("scene/yh.csb", rename("3", "three")); },
         "scene/yh.csb: 3: layer node is missing"},
        {[](auto& c) { c.remove("res/bgs/zezao_2.png"); },
         "battle: -: image res/bgs/zezao_2.png is missing"},
        {[](auto& c) { c.remove("sound/flyOut.ogg"); },
         "battle: -: sound sound/flyOut.ogg is missing"},
    };
    expectEachFaultReported(cases);
}

}  // namespace
