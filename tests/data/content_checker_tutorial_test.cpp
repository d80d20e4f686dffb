// The content checker on the tutorial and the settings windows: each planted fault, and each
// step-table target that a screen's layout does not hold as the tutorial needs it, is reported
// on a line naming the file, the node or step, and the problem.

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

// A screen layout: a root named `root` holding the named buttons, each with its tag.
std::string screen(const std::string& root,
                   const std::vector<std::pair<std::string, int>>& buttons) {
    std::string children;
    int id = 1;
    for (const auto& [name, tag] : buttons) {
        if (!children.empty()) children += ", ";
        children += R"({"kind": "button", "id": )" + std::to_string(id++) + R"(, "name": ")" +
                    name + R"(", "tag": )" + std::to_string(tag) + "}";
    }
    return R"({"root": {"kind": "node", "id": 0, "name": ")" + root + R"(", "children": [)" +
           children + "]}}";
}

TEST(ContentCheckerTutorial, EachPlantedFaultIsReportedOnItsOwnLine) {
    const std::vector<PlantedFault> cases = {
        {[](auto& c) { c.remove("blazewingUI/PopSettig.csb"); },
         "blazewingUI/PopSettig.csb: -: missing layout"},
        {[](auto& c) { c.edit("blazewingUI/PopQuitOut.csb", rename("btn_quit", "btn_leave")); },
         "blazewingUI/PopQuitOut.csb: btn_quit: node is missing"},
        {[](auto& c) {
             c.edit("blazewingUI/PopZiXun.csb",
                    replaceAll("\"kind\": \"textInput\"", "\"kind\": \"text\""));
         },
         "blazewingUI/PopZiXun.csb: inputTxt_advice: node is of the wrong kind"},
        {[](auto& c) {
             c.edit("blazewingUI/Ani_guild2.csb", [](std::string& t) {
                 t = R"({"root": {"kind": "node", "name": "Ani_guild2"}})";
             });
         },
         "blazewingUI/Ani_guild2.csb: -: timeline has no frames"},
        {[](auto& c) { c.remove("ui/newbieGuide/cliper.png"); },
         "tutorial: -: ui/newbieGuide/cliper.png is missing"},
        {[](auto& c) {
             c.edit("about/about.plist",
                    replaceAll("<key>game_version</key>", "<key>version</key>"));
         },
         "about/about.plist: game_version: value is missing"},
        // The screens' layouts, as the hub and the badge screen would ship them.
        {[](auto& c) {
             c.write("blazewingUI/MainView.csb",
                     screen("Scene", {{"btn_enter", 0}, {"btn_heXin", 4}}));
         },
         "blazewingUI/MainView.csb: 2010: tutorial target \"btn_enter\" has tag 0"},
        {[](auto& c) {
             c.write("blazewingUI/MainView.csb", screen("Scene", {{"btn_enter", 3}}));
         },
         "blazewingUI/MainView.csb: 4020: tutorial target is not found"},
        {[](auto& c) {
             c.write("blazewingUI/MapSelectView.csb", screen("Map", {{"back_btn", 3}}));
         },
         "blazewingUI/MapSelectView.csb: 4010: tutorial target is not found"},
        {[](auto& c) {
             c.write("blazewingUI/PopBadge.csb",
                     screen("Scene", {{"unlock_btn", 2}, {"back_btn", 3}, {"buy_btn", 4}}));
             c.write("blazewingUI/PopOpenWeapon.csb", screen("PopOpenWeapon", {{"buy_btn", 5}}));
         },
         "blazewingUI/PopBadge.csb: 4040: \"buy_btn\" is found before the window's own"},
    };
    expectEachFaultReported(cases);
}

// Screens laid out as the tutorial needs them raise no complaint about its targets.
TEST(ContentCheckerTutorial, ScreensThatHoldEveryTaggedTargetPass) {
    MirroredContent copy;
    copy.write("blazewingUI/MainView.csb", screen("Scene", {{"btn_enter", 3}, {"btn_heXin", 4}}));
    copy.write("blazewingUI/PopBadge.csb", screen("Scene", {{"unlock_btn", 2}, {"back_btn", 3}}));
    copy.write("blazewingUI/PopOpenWeapon.csb", screen("PopOpenWeapon", {{"buy_btn", 5}}));
    int status = -1;
    const std::vector<std::string> lines = copy.check(status);
    for (const std::string& line : lines)
        for (const char* file : {"blazewingUI/MainView.csb", "blazewingUI/PopBadge.csb"})
            EXPECT_FALSE(line.rfind(file, 0) == 0 && line.find("tutorial") != std::string::npos)
                << line;
}

}  // namespace
