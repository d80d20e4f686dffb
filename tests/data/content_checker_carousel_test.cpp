// The content checker on the hero carousel and the currency bar: each planted fault is
// reported on a line naming the file, the node or picture, and the problem.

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

// Plants faults in the content of the hero carousel and the currency bar, one to a mirror, and
// looks for the exact line each must bring. The table goes from layouts that are gone or
// unreadable, through nodes that are misnamed or of another kind, to pictures, a font, a sound and
// a text. The shared helper runs each edit before the check and wants status 1 as well as the
// expected line.
TEST(ContentCheckerCarousel, EachPlantedFaultIsReportedOnItsOwnLine) {
    const std::vector<PlantedFault> cases = {
        {[](auto& c) { c.remove("blazewingUI/Component_res.csb"); },
         "blazewingUI/Component_res.csb: -: missing layout"},
        {[](auto& c) {
             // Replaces the whole text but keeps the file, so the report is about parsing and not
             // about a missing layout.
             c.edit("blazewingUI/Ani_roleChooseFrame.csb",
                    [](std::string& t) { t = "{ not json"; });
         },
         "blazewingUI/Ani_roleChooseFrame.csb: -: layout cannot be parsed"},
        {[](auto& c) {
             c.edit("blazewingUI/Ani_roleChooseFrame.csb",
                    rename("container_headName", "container_name"));
         },
         "blazewingUI/Ani_roleChooseFrame.csb: container_headName: node is missing"},
        {[](auto& c) {
             c.edit("blazewingUI/Ani_roleChooseFrame.csb", [](std::string& t) {
                 // This small layout still holds container_headName, so the absent timeline is
                 // reported and not a missing node.
                 t = R"({"root": {"kind": "node", "children": [
                     {"kind": "sprite", "name": "container_headName"}]}})";
             });
         },
         "blazewingUI/Ani_roleChooseFrame.csb: -: timeline has no frames"},
        {[](auto& c) { c.edit("blazewingUI/Component_res.csb", rename("gemNum", "gemCount")); },
         "blazewingUI/Component_res.csb: res_gem/gemNum: node is missing"},
        {[](auto& c) {
             // The names are unchanged, so goldNum is still found and its kind alone is at fault.
             c.edit("blazewingUI/Component_res.csb",
                    replaceAll("\"kind\": \"bitmapText\"", "\"kind\": \"text\""));
         },
         "blazewingUI/Component_res.csb: res_gold/goldNum: node is of the wrong kind"},
        {[](auto& c) { c.remove("ui/hero/hero_5.png"); },
         "carousel: 5: picture ui/hero/hero_5.png is missing"},
        {[](auto& c) { c.remove("blazewingUI/HeroPic/headNamePic_2.png"); },
         "carousel: 2: picture blazewingUI/HeroPic/headNamePic_2.png is missing"},
        {[](auto& c) { c.remove("blazewingUI/MainView/lockPic.png"); },
         "carousel: -: blazewingUI/MainView/lockPic.png is missing"},
        {[](auto& c) { c.remove("blazewingUI/font/wryhcu.fnt"); },
         "carousel: -: blazewingUI/font/wryhcu.fnt is missing"},
        {[](auto& c) { c.remove("sound/selHero.ogg"); },
         "carousel: -: sound sound/selHero.ogg is missing"},
        {[](auto& c) {
             // The text itself stays under another key, so a lookup of addIntegralHint finds
             // nothing.
             c.edit("data/text.plist",
                    replaceAll("<key>addIntegralHint</key>", "<key>addPointsHint</key>"));
         },
         "data/text.plist: addIntegralHint: text is missing (the points hint needs it)"},
    };
    expectEachFaultReported(cases);
}

}  // namespace
