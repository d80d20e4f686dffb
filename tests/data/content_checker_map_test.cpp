// The content checker on the level map: each planted fault is reported on a line naming the
// file, the node or record and the problem.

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

// Plants faults in the level map's layouts, pictures and level table, one to a mirror, and expects
// an exact line for each. Some lines begin with the file at fault and others with "map:" and a
// number, so a new case has to copy the form the checker uses for that kind of problem. The shared
// helper does the planting, checking and comparing.
TEST(ContentCheckerMap, EachPlantedFaultIsReportedOnItsOwnLine) {
    const std::vector<PlantedFault> cases = {
        {[](auto& c) { c.remove("blazewingUI/PopDungeonCard_hard.csb"); },
         "map: 0: layout blazewingUI/PopDungeonCard_hard.csb is missing"},
        {[](auto& c) {
             // The closing quote is part of what rename matches, so longer names that begin with
             // cardNode_7 are left alone.
             c.edit("blazewingUI/MapSelectView.csb", rename("cardNode_7", "cardNode_x"));
         },
         "blazewingUI/MapSelectView.csb: cardNode_7: card slot is missing below the root"},
        {[](auto& c) { c.edit("blazewingUI/MapSelectView.csb", rename("Scene", "MapSelectView")); },
         "blazewingUI/MapSelectView.csb: -: root is not named \"Scene\""},
        {[](auto& c) { c.edit("blazewingUI/MapSelectView.csb", rename("back_btn", "backBtn")); },
         "blazewingUI/MapSelectView.csb: back_btn: node is missing"},
        {[](auto& c) {
             c.edit("blazewingUI/PopDungeonCard_normal.csb",
                    replaceAll("\"kind\": \"bitmapText\"", "\"kind\": \"text\""));
         },
         "blazewingUI/PopDungeonCard_normal.csb: fntTxt_num: node is of the wrong kind"},
        {[](auto& c) {
             // The quotes in the pattern keep it to the whole word; the layout stays readable but
             // has no range called open.
             c.edit("blazewingUI/Ani_starBox.csb", replaceAll("\"open\"", "\"opened\""));
         },
         "map: 0: layout blazewingUI/Ani_starBox.csb has no range open"},
        {[](auto& c) {
             c.edit("blazewingUI/Ani_TimePassGift.csb", rename("txt_time", "txt_clock"));
         },
         "blazewingUI/Ani_TimePassGift.csb: txt_time: node is missing"},
        {[](auto& c) { c.edit("blazewingUI/PopStarBoxFrame.csb", rename("gold", "icon")); },
         "blazewingUI/PopStarBoxFrame.csb: gold: node is missing"},
        {[](auto& c) { c.remove("blazewingUI/BottomGiftIcoin/bottomGift_10.png"); },
         "map: 10: image blazewingUI/BottomGiftIcoin/bottomGift_10.png is missing"},
        {[](auto& c) {
             // Moves one level from area 2 to area 3, so area 2 drops from 7 levels to 6, one
             // short of what it needs. The level's name and bg are part of the pattern so that the
             // other levels of area 2 stay put.
             c.edit("data/sys_maps.xml",
                    replaceAll(
                        "<string>Canyon 7</string>\n\t\t<key>bg</key>\n\t\t<integer>3</integer>\n"
                        "\t\t<key>areaId</key>\n\t\t<integer>2</integer>",
                        "<string>Canyon 7</string>\n\t\t<key>bg</key>\n\t\t<integer>3</integer>\n"
                        "\t\t<key>areaId</key>\n\t\t<integer>3</integer>"));
         },
         "sys_maps.xml: area 2: has 6 levels; an area after the first needs 7"},
    };
    expectEachFaultReported(cases);
}

}  // namespace
